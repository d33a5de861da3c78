// Reads arbitrary bytes as setup.ini and as options.ini and checks what the readers promise: every
// field reader call makes progress and ends, the stored indices stay inside their lists, whole
// numbers are taken as they are, and what the writers render reads back to the same values.

#include "FuzzCheck.h"

#include "settings/FieldReader.h"
#include "settings/OptionsFile.h"
#include "settings/SettingLists.h"
#include "settings/SetupFile.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace sonvark::settings;

std::vector<std::string> readAllFields(std::string_view text) {
    FieldReader reader(text);
    std::vector<std::string> fields;
    size_t fieldBytes = 0;
    // Every field takes at least one character of the text, so a text of n characters cannot
    // hold more than n fields; one more call must then report the end.
    for (size_t call = 0; call <= text.size(); ++call) {
        auto field = reader.next();
        if (!field) {
            break;
        }
        FUZZ_CHECK(field->find_first_of("\r\n") == std::string::npos, *field);
        fieldBytes += field->size();
        fields.push_back(std::move(*field));
    }
    FUZZ_CHECK(fields.size() <= text.size());
    FUZZ_CHECK(!reader.next().has_value());
    FUZZ_CHECK(!reader.next().has_value());
    FUZZ_CHECK(fieldBytes <= text.size());
    return fields;
}

// The field as a whole number when it is one written plainly: an optional minus sign and at
// most nine digits, with blanks around. Such a number is read exactly as written.
std::optional<std::int64_t> plainWholeNumber(std::string_view field) {
    while (!field.empty() && (field.front() == ' ' || field.front() == '\t')) {
        field.remove_prefix(1);
    }
    while (!field.empty() && (field.back() == ' ' || field.back() == '\t')) {
        field.remove_suffix(1);
    }
    bool negative = false;
    if (!field.empty() && field.front() == '-') {
        negative = true;
        field.remove_prefix(1);
    }
    if (field.empty() || field.size() > 9) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    for (const char c : field) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

bool holdsNoDigit(std::string_view field) {
    return field.find_first_of("0123456789") == std::string_view::npos;
}

// What a stored index must become for a field of the file, when that is plain to see.
void checkIndex(const std::vector<std::string>& fields, size_t fieldIndex, size_t listSize,
                int before, int after) {
    FUZZ_CHECK(after >= -1 && after < static_cast<int>(listSize));
    if (fieldIndex >= fields.size()) {
        FUZZ_CHECK(after == before, "a missing field changed its index");
        return;
    }
    const std::string& field = fields[fieldIndex];
    if (const auto number = plainWholeNumber(field)) {
        const bool inList = *number >= -1 && *number < static_cast<std::int64_t>(listSize);
        FUZZ_CHECK(after == (inList ? *number : before), field);
    } else if (holdsNoDigit(field)) {
        FUZZ_CHECK(after == before, field);
    }
}

bool sameChoices(const ConversionChoices& a, const ConversionChoices& b) {
    return a.bitrateIndex == b.bitrateIndex && a.rateIndex == b.rateIndex &&
           a.channelIndex == b.channelIndex && a.outputFolder == b.outputFolder &&
           a.formatIndex == b.formatIndex && a.unitIndex == b.unitIndex &&
           a.splitText == b.splitText;
}

bool sameOptions(const OptionValues& a, const OptionValues& b) {
    return a.soundReminder == b.soundReminder && a.musicCutter == b.musicCutter &&
           a.cutterFrom == b.cutterFrom && a.cutterDuration == b.cutterDuration;
}

// The five values of setup.ini as its reader takes them: the folder, the fourth, runs to the last
// quote of its line. Where the folder holds no quote it must be the field that the plain reading
// gives, and the values before it are those of the plain reading anyway.
std::vector<std::string> setupValues(std::string_view text,
                                     const std::vector<std::string>& fields) {
    FieldReader reader(text);
    std::vector<std::string> values;
    for (size_t index = 0; index < 5; ++index) {
        auto value = index == 3 ? reader.nextToLastQuote() : reader.next();
        if (!value) {
            // Only the folder may take more of its line than the plain reading does.
            FUZZ_CHECK(index > 3 || index >= fields.size(), "the setup reading ended early");
            break;
        }
        FUZZ_CHECK(value->find_first_of("\r\n") == std::string::npos, *value);
        if (index < 3 || (index == 3 && value->find('"') == std::string::npos)) {
            FUZZ_CHECK(index < fields.size() && *value == fields[index], *value);
        }
        values.push_back(std::move(*value));
    }
    return values;
}

void checkSetupFile(std::string_view text, const std::vector<std::string>& fields) {
    const std::vector<std::string> values = setupValues(text, fields);
    const ConversionChoices before;
    ConversionChoices choices = before;
    SetupFile::parse(text, choices);

    checkIndex(values, 0, kBitrates.size(), before.bitrateIndex, choices.bitrateIndex);
    checkIndex(values, 1, kSampleRates.size(), before.rateIndex, choices.rateIndex);
    checkIndex(values, 2, kChannels.size(), before.channelIndex, choices.channelIndex);
    checkIndex(values, 4, kFormats.size(), before.formatIndex, choices.formatIndex);
    FUZZ_CHECK(choices.outputFolder == (values.size() > 3 ? values[3] : before.outputFolder),
               choices.outputFolder);
    // The split length and unit are not kept in the file.
    FUZZ_CHECK(choices.unitIndex == before.unitIndex && choices.splitText == before.splitText);

    // What is written reads back whole, whatever the values were before reading. The folder is
    // written between quotes and read to its line's last quote, so quotes inside it survive; a
    // line end, which would not, is never read into it.
    const std::string rendered = SetupFile::render(choices);
    FUZZ_CHECK(rendered.ends_with("\r\n"), rendered);
    ConversionChoices reread;
    reread.bitrateIndex = reread.rateIndex = reread.channelIndex = reread.formatIndex = -1;
    reread.outputFolder = "elsewhere";
    SetupFile::parse(rendered, reread);
    FUZZ_CHECK(sameChoices(reread, choices), rendered);
}

template <typename Integer>
void checkOption(const std::vector<std::string>& fields, size_t fieldIndex, Integer before,
                 Integer after) {
    if (fieldIndex >= fields.size()) {
        FUZZ_CHECK(after == before, "a missing field changed its value");
        return;
    }
    const std::string& field = fields[fieldIndex];
    if (const auto number = plainWholeNumber(field)) {
        const bool fits = *number >= std::numeric_limits<Integer>::min() &&
                          *number <= std::numeric_limits<Integer>::max();
        FUZZ_CHECK(after == (fits ? static_cast<Integer>(*number) : before), field);
    } else if (holdsNoDigit(field)) {
        // A field that does not begin with a number counts as 0.
        FUZZ_CHECK(after == 0, field);
    }
}

void checkOptionsFile(std::string_view text, const std::vector<std::string>& fields) {
    // Values that no plain field of the file is likely to hold, so that a value left as it
    // was can be told from one that was read.
    const OptionValues before{7, 8, 900, 3600};
    OptionValues values = before;
    OptionsFile::parse(text, values);
    checkOption(fields, 0, before.soundReminder, values.soundReminder);
    checkOption(fields, 1, before.musicCutter, values.musicCutter);
    checkOption(fields, 2, before.cutterFrom, values.cutterFrom);
    checkOption(fields, 3, before.cutterDuration, values.cutterDuration);

    const std::string rendered = OptionsFile::render(values);
    OptionValues reread{-5, -5, -5, -5};
    OptionsFile::parse(rendered, reread);
    FUZZ_CHECK(sameOptions(reread, values), rendered);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string> fields = readAllFields(text);
    checkSetupFile(text, fields);
    checkOptionsFile(text, fields);
    return 0;
}
