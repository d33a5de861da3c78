#include "settings/SetupFile.h"

#include "base/NumberText.h"
#include "settings/FieldReader.h"
#include "settings/SettingLists.h"

#include <optional>

namespace sonvark::settings {

namespace {

// A stored selection index: a whole number (rounded halves to even) from -1, no selection, to
// the list's last index. Anything else leaves the selection as it was.
void readIndex(const std::optional<std::string>& field, size_t listSize, int& index) {
    if (!field) {
        return;
    }
    const auto number = parseNumber(*field);
    if (!number) {
        return;
    }
    const auto rounded = roundToInteger(*number, -1, static_cast<std::int64_t>(listSize) - 1);
    if (rounded) {
        index = static_cast<int>(*rounded);
    }
}

std::string quotedLine(const std::string& value) {
    return "\"" + value + "\"\r\n";
}

} // namespace

SetupFile SetupFile::inFolder(const std::string& programFolder) {
    return SetupFile(programFolder + "/setup.ini");
}

std::string SetupFile::render(const ConversionChoices& choices) {
    return quotedLine(std::to_string(choices.bitrateIndex)) +
           quotedLine(std::to_string(choices.rateIndex)) +
           quotedLine(std::to_string(choices.channelIndex)) + quotedLine(choices.outputFolder) +
           quotedLine(std::to_string(choices.formatIndex));
}

void SetupFile::parse(std::string_view text, ConversionChoices& choices) {
    FieldReader reader(text);
    readIndex(reader.next(), kBitrates.size(), choices.bitrateIndex);
    readIndex(reader.next(), kSampleRates.size(), choices.rateIndex);
    readIndex(reader.next(), kChannels.size(), choices.channelIndex);
    // The folder is the one value that may hold quotes of its own; it has its line to itself,
    // so it runs from the line's first quote to its last.
    if (auto folder = reader.nextToLastQuote()) {
        choices.outputFolder = std::move(*folder);
    }
    readIndex(reader.next(), kFormats.size(), choices.formatIndex);
}

ReadResult SetupFile::readInto(ConversionChoices& choices) const {
    const auto text = readSmallFile(path_);
    if (!text) {
        return ReadResult::Missing;
    }
    parse(*text, choices);
    return ReadResult::Read;
}

WriteResult SetupFile::write(const ConversionChoices& choices) const {
    return replaceWholeFile(path_, render(choices));
}

} // namespace sonvark::settings
