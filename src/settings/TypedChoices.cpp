#include "settings/TypedChoices.h"

#include "settings/SettingLists.h"

#include <charconv>
#include <string>

namespace sonvark::settings {

namespace {

// The items the window selects at start-up, which stand in for no selection.
constexpr int kDefaultBitrate = 7; // "128"
constexpr int kDefaultRate = 1;    // "44100"
constexpr int kDefaultChannel = 1; // "Stereo"
constexpr int kDefaultFormat = 0;  // "MP3"

template <typename List> size_t placeOrDefault(const List& items, int index, int defaultIndex) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) {
        index = defaultIndex;
    }
    return static_cast<size_t>(index);
}

// The list items are the numbers themselves, so the lists stay the one source of the values.
int numberOf(std::string_view item) {
    int value = 0;
    std::from_chars(item.data(), item.data() + item.size(), value);
    return value;
}

} // namespace

Format formatAt(int index) {
    return static_cast<Format>(placeOrDefault(kFormats, index, kDefaultFormat));
}

int bitrateAt(int index) {
    return numberOf(kBitrates[placeOrDefault(kBitrates, index, kDefaultBitrate)]);
}

int rateAt(int index) {
    return numberOf(kSampleRates[placeOrDefault(kSampleRates, index, kDefaultRate)]);
}

int channelsAt(int index) {
    return static_cast<int>(placeOrDefault(kChannels, index, kDefaultChannel)) + 1;
}

Unit unitAt(int index) {
    switch (index) {
    case 0:
        return Unit::seconds;
    case 1:
        return Unit::minutes;
    case kChaptersUnit:
        return Unit::chapters;
    case kWholeFileUnit:
        return Unit::wholeFile;
    default:
        return Unit::hours;
    }
}

TypedChoices typedChoices(const ConversionChoices& choices) {
    return {formatAt(choices.formatIndex), bitrateAt(choices.bitrateIndex),
            rateAt(choices.rateIndex), channelsAt(choices.channelIndex)};
}

// The enumerators follow the format list, and Original stays where the list has it.
static_assert(static_cast<int>(Format::original) == kOriginalFormat);
static_assert(static_cast<size_t>(Format::original) + 1 == kFormats.size());

} // namespace sonvark::settings
