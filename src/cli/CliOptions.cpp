/*
 * Turns the program's arguments into CliOptions, or into the first UsageError met. parseArguments
 * reads the arguments once, from left to right. Plain names, a lone "-" and everything after "--"
 * become inputs, and bare flags set booleans. --cut-in-pause is read by itself; every other option
 * is looked up in kOptionNames and handed with its value to applySetting. applySetting matches
 * list values against the window's lists without regard to case, and reads split lengths, counts
 * and fixed choices. Combinations that cannot work together are refused after the loop, and
 * resolveChoices then lays the given settings over the stored ones.
 */
#include "cli/CliOptions.h"

#include "base/NumberText.h"
#include "settings/OptionValues.h"
#include "settings/SettingLists.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <span>
#include <string_view>

namespace sonvark::cli {

namespace {

// Lowers one byte at a time; the cast to unsigned char keeps bytes above 127 within the range
// std::tolower accepts.
std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// "a, b or c": how the allowed values are named in an error.
std::string allowedValues(std::span<const std::string_view> items, bool lower) {
    std::string text;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0) {
            // With one item no separator is written; with two the second is also the last, giving
            // "a or b".
            text += i + 1 == items.size() ? " or " : ", ";
        }
        text += lower ? lowerCase(items[i]) : std::string(items[i]);
    }
    return text;
}

// The index of the list item that the value names; letters may be in either case.
std::optional<int> itemIndex(std::span<const std::string_view> items, std::string_view value) {
    for (size_t i = 0; i < items.size(); ++i) {
        // Both sides are lowered on every comparison, so "aB" matches an item "Ab"; the first
        // match wins, and no match gives nullopt, which applySetting turns into an error.
        if (lowerCase(items[i]) == lowerCase(value)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

UsageError notAllowed(std::string_view option, std::string_view value,
                      std::span<const std::string_view> items, bool lower) {
    // `lower` only decides how the allowed values are listed; the rejected value is quoted as it
    // was typed.
    return {"--" + std::string(option) + ": \"" + std::string(value) +
            "\" is not allowed; use one of " + allowedValues(items, lower) + "."};
}

// A piece length: the number as the split box would hold it, and an optional unit letter.
// Without a letter the number counts in seconds. "none" keeps every file whole and leaves the
// number as it was; "chapters" cuts at every chapter, "chapters=N" at every N-th. Whether the
// number is usable is for the start command to say, as it does for the window.
std::variant<std::pair<std::optional<std::string>, int>, UsageError>
readSplit(std::string_view value) {
    std::string lower(value);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (lower == "none") {
        return std::pair{std::optional<std::string>(), settings::kWholeFileUnit};
    }
    constexpr std::string_view kChapters = "chapters";
    if (lower.starts_with(kChapters)) {
        if (lower.size() == kChapters.size()) {
            return std::pair{std::optional<std::string>("1"), settings::kChaptersUnit};
        }
        // The count is cut from past the letter after "chapters" before that letter is checked to
        // be '='; "chapters=3" gives "3", while "chaptersx3" is refused by the '=' test.
        const std::string count = lower.substr(kChapters.size() + 1);
        if (lower[kChapters.size()] != '=' || !parseNumber(count)) {
            return UsageError{"--split: \"" + std::string(value) +
                              "\" is not a number of chapters; write chapters or chapters=N, "
                              "like chapters=3 for a piece every 3 chapters."};
        }
        // The count comes from the lowered copy and is not limited in size here; only parseNumber
        // must accept it.
        return std::pair{std::optional<std::string>(count), settings::kChaptersUnit};
    }
    if (value.empty()) {
        return UsageError{"--split: the piece length is empty; write it like 30s, 5m or 1h."};
    }
    // Only a final letter counts as a unit, and its place in "smh" is the unit index: "30s" gives
    // "30" and 0, "5M" gives "5" and 1, "1h" gives "1" and 2. "45" with no letter keeps unit 0,
    // seconds, and "30x" is refused.
    const char last = static_cast<char>(std::tolower(static_cast<unsigned char>(value.back())));
    // The number is cut from the value as typed, not from the lowered copy.
    std::string number(value);
    int unit = 0;
    if (std::isalpha(static_cast<unsigned char>(last))) {
        const std::string_view units = "smh";
        const size_t found = units.find(last);
        if (found == std::string_view::npos) {
            return UsageError{"--split: \"" + std::string(value) +
                              "\" has no known unit; write a number followed by s, m or h "
                              "(seconds, minutes, hours), like 30s, 5m or 1h."};
        }
        unit = static_cast<int>(found);
        number.pop_back();
    }
    if (number.empty()) {
        // A lone letter such as "m" leaves nothing once the unit is dropped.
        return UsageError{"--split: \"" + std::string(value) +
                          "\" has no number; write it like 30s, 5m or 1h."};
    }
    return std::pair{std::optional<std::string>(number), unit};
}

// The formats as the command line names them: the window's names, and "original" for the
// original audio kept as it is.
constexpr std::array<std::string_view, settings::kFormats.size()> kFormatNames = [] {
    std::array<std::string_view, settings::kFormats.size()> names{};
    for (size_t i = 0; i < names.size(); ++i) {
        names[i] = settings::kFormats[i];
    }
    // The format list's own name at kOriginalFormat is replaced, so "original" is accepted for it
    // and the window's wording there is not; the table is built at compile time.
    names[settings::kOriginalFormat] = "original";
    return names;
}();

// The command line names "As the source", the last item of the rate and channel lists, by one
// word.
template <size_t N>
constexpr std::array<std::string_view, N>
withSourceWord(const std::array<std::string_view, N>& items) {
    std::array<std::string_view, N> names = items;
    // The static_assert below ties the last index to kSourceRate and kSourceChannels, so the item
    // renamed here is the "As the source" entry of each list.
    names[N - 1] = "source";
    return names;
}
constexpr auto kRateNames = withSourceWord(settings::kSampleRates);
constexpr auto kChannelNames = withSourceWord(settings::kChannels);
static_assert(settings::kSampleRates.size() == settings::kSourceRate + 1 &&
              settings::kChannels.size() == settings::kSourceChannels + 1);

constexpr std::string_view kCutInPause = "--cut-in-pause";

// "--cut-in-pause" alone keeps the search window of the options; "--cut-in-pause=SECONDS"
// gives one of 1 to 60 seconds. It takes no value from the next argument, which is a file.
std::optional<UsageError> readCutInPause(CliOptions& options, std::string_view argument) {
    // The flag is set before the value is checked; on an error parseArguments returns the error
    // and these options are dropped.
    options.cutInPause = true;
    if (argument.size() == kCutInPause.size()) {
        return std::nullopt;
    }
    // The caller passes only "--cut-in-pause" or a text starting with "--cut-in-pause=", so the
    // value begins right after the '='.
    const std::string value(argument.substr(kCutInPause.size() + 1));
    // With at most two digits std::stoi can neither throw nor overflow; "", "5s" and "100" become
    // 0 and fall below the shortest window, so they are refused. "30" becomes 30.
    const bool digits = !value.empty() && value.size() <= 2 &&
                        value.find_first_not_of("0123456789") == std::string::npos;
    const int seconds = digits ? std::stoi(value) : 0;
    if (seconds < settings::kShortestPauseWindow || seconds > settings::kLongestPauseWindow) {
        return UsageError{"--cut-in-pause: \"" + value +
                          "\" is not allowed; give the seconds to look back for a pause, 1 to "
                          "60."};
    }
    options.pauseWindowSeconds = seconds;
    return std::nullopt;
}

// One entry for each option that takes a value; applySetting switches on it.
enum class Setting {
    Format,
    Bitrate,
    Rate,
    Channels,
    Split,
    Output,
    Jobs,
    FilesFrom,
    Report,
    Existing
};

struct OptionName {
    std::string_view name;
    // '\0' marks an option with no short letter.
    char letter; // the short option's letter
    Setting setting;
};

// The options of batch runs, --files-from and --report, have no short form.
constexpr OptionName kOptionNames[] = {
    {"format", 'f', Setting::Format},  {"bitrate", 'b', Setting::Bitrate},
    {"rate", 'r', Setting::Rate},      {"channels", 'c', Setting::Channels},
    {"split", 's', Setting::Split},    {"output", 'o', Setting::Output},
    {"jobs", 'j', Setting::Jobs},      {"files-from", '\0', Setting::FilesFrom},
    {"report", '\0', Setting::Report}, {"existing", '\0', Setting::Existing},
};

std::optional<UsageError> applySetting(CliOptions& options, const OptionName& option,
                                       const std::string& value) {
    switch (option.setting) {
    case Setting::Format:
        options.formatIndex = itemIndex(kFormatNames, value);
        if (!options.formatIndex) {
            // Format and channel names are listed lowered in the error; bitrates and rates are
            // listed as stored.
            return notAllowed(option.name, value, kFormatNames, true);
        }
        break;
    case Setting::Bitrate:
        options.bitrateIndex = itemIndex(settings::kBitrates, value);
        if (!options.bitrateIndex) {
            return notAllowed(option.name, value, settings::kBitrates, false);
        }
        break;
    case Setting::Rate:
        options.rateIndex = itemIndex(kRateNames, value);
        if (!options.rateIndex) {
            return notAllowed(option.name, value, kRateNames, false);
        }
        break;
    case Setting::Channels:
        options.channelIndex = itemIndex(kChannelNames, value);
        if (!options.channelIndex) {
            return notAllowed(option.name, value, kChannelNames, true);
        }
        break;
    case Setting::Split: {
        auto split = readSplit(value);
        if (auto* error = std::get_if<UsageError>(&split)) {
            return *error;
        }
        auto& [number, unit] = std::get<std::pair<std::optional<std::string>, int>>(split);
        // "none" returns no number, so splitText keeps any number an earlier --split gave and only
        // the unit changes to whole-file.
        if (number) {
            options.splitText = *number;
        }
        options.unitIndex = unit;
        break;
    }
    case Setting::Output:
        if (value.empty()) {
            return UsageError{"--output: the folder name is empty."};
        }
        options.outputFolder = value;
        break;
    case Setting::Jobs: {
        // A whole number of at least 1; more than the machine can run at once is brought down
        // to that when the run begins, as a stored setting would be.
        const bool digits = !value.empty() && value.size() <= 4 &&
                            value.find_first_not_of("0123456789") == std::string::npos;
        const int count = digits ? std::stoi(value) : 0;
        if (count < 1) {
            return UsageError{"--jobs: \"" + value +
                              "\" is not allowed; give the number of files to convert at once, "
                              "1 or more."};
        }
        options.jobs = count;
        break;
    }
    case Setting::FilesFrom:
        if (value.empty()) {
            return UsageError{"--files-from: the list's name is empty; give a file, or - for "
                              "the standard input."};
        }
        options.filesFrom = value;
        break;
    case Setting::Existing: {
        static constexpr std::pair<std::string_view, std::int16_t> kChoices[] = {
            {"replace", settings::kExistingReplace},
            {"keep", settings::kExistingKeep},
            {"skip", settings::kExistingSkip}};
        const auto* chosen =
            std::find_if(std::begin(kChoices), std::end(kChoices),
                         [&](const auto& c) { return c.first == lowerCase(value); });
        if (chosen == std::end(kChoices)) {
            return UsageError{"--existing: \"" + value +
                              "\" is not allowed; use replace, keep or skip."};
        }
        options.existingSet = chosen->second;
        break;
    }
    case Setting::Report:
        // Case does not matter here; "JSON" is accepted.
        if (lowerCase(value) != "json") {
            return UsageError{"--report: \"" + value + "\" is not allowed; use json."};
        }
        options.jsonReport = true;
        break;
    }
    return std::nullopt;
}

// Long names match exactly and with case; "--Format" is an unknown option.
const OptionName* findOption(std::string_view name) {
    for (const auto& option : kOptionNames) {
        if (option.name == name) {
            return &option;
        }
    }
    return nullptr;
}

// Returns the first entry with that letter; the letters in the table are distinct apart from '\0'.
const OptionName* findShortOption(char letter) {
    for (const auto& option : kOptionNames) {
        if (option.letter == letter) {
            return &option;
        }
    }
    return nullptr;
}

} // namespace

std::variant<CliOptions, UsageError> parseArguments(const std::vector<std::string>& arguments) {
    CliOptions options;
    bool optionsEnded = false;
    // An option that is given twice just stores again, so the later value wins.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is an ordinary name, as is everything after "--".
        if (optionsEnded || argument == "-" || !argument.starts_with("-")) {
            options.inputs.push_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // Help and version return at once: arguments after them are never read, even invalid ones,
        // and none of the checks after the loop runs.
        if (argument == "--help" || argument == "-h") {
            options.action = Action::ShowHelp;
            return options;
        }
        if (argument == "--version") {
            options.action = Action::ShowVersion;
            return options;
        }
        if (argument == "--no-numbering") {
            options.noNumbering = true;
            continue;
        }
        if (argument == "--plan") {
            options.plan = true;
            continue;
        }
        if (argument == "--null") {
            options.nullSeparated = true;
            continue;
        }
        // Handled before the general path, because this option is not in kOptionNames and must
        // never take the next argument as its value.
        if (argument == kCutInPause || argument.starts_with(std::string(kCutInPause) + "=")) {
            if (auto error = readCutInPause(options, argument)) {
                return *error;
            }
            continue;
        }

        // "-f mp3" and "-fmp3" as well as "--format mp3" and "--format=mp3".
        const bool isLong = argument.starts_with("--");
        // For "--format=mp3", equals is 8, name is the 6 characters from index 2 ("format") and
        // the value is "mp3". For a short option no '=' is looked for, and only argument[1] picks
        // the option.
        const size_t equals = isLong ? argument.find('=') : std::string::npos;
        const std::string_view name = std::string_view(argument).substr(
            2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionName* option = isLong ? findOption(name) : findShortOption(argument[1]);
        if (option == nullptr) {
            return UsageError{"unknown option \"" + argument +
                              "\". A file whose name starts with \"-\" goes after \"--\"."};
        }
        std::string value;
        if (equals != std::string::npos) {
            value = argument.substr(equals + 1);
        } else if (!isLong && argument.size() > 2) {
            value = argument.substr(2);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken even when it starts with "-": "--output -x" makes "-x"
            // the folder.
            value = arguments[++i];
        } else {
            // The error always names the long form, even when the short letter was typed.
            return UsageError{"--" + std::string(option->name) + " needs a value."};
        }
        if (auto error = applySetting(options, *option, value)) {
            return *error;
        }
    }
    // These checks run only after every argument has been read, so the options may come in any
    // order.
    if (options.nullSeparated && !options.filesFrom) {
        return UsageError{"--null: it tells how the list of --files-from is separated, and no "
                          "--files-from was given."};
    }
    if (options.plan && options.jsonReport) {
        return UsageError{"--plan and --report cannot be used together: --plan converts "
                          "nothing and prints its own JSON lines."};
    }
    // A list may turn out empty; that is told once it has been read.
    if (options.inputs.empty() && !options.filesFrom) {
        return UsageError{"no files or folders to convert were given."};
    }
    return options;
}

settings::ConversionChoices resolveChoices(const CliOptions& options,
                                           settings::ConversionChoices stored) {
    // Only these seven fields are merged: any field that was given replaces the stored one, and
    // any that was not keeps it. For example, a stored format of 2 and "--format" naming item 0
    // give 0. The jobs count, existingSet and the flags are not touched here.
    settings::ConversionChoices choices = std::move(stored);
    choices.formatIndex = options.formatIndex.value_or(choices.formatIndex);
    choices.bitrateIndex = options.bitrateIndex.value_or(choices.bitrateIndex);
    choices.rateIndex = options.rateIndex.value_or(choices.rateIndex);
    choices.channelIndex = options.channelIndex.value_or(choices.channelIndex);
    choices.splitText = options.splitText.value_or(choices.splitText);
    choices.unitIndex = options.unitIndex.value_or(choices.unitIndex);
    choices.outputFolder = options.outputFolder.value_or(choices.outputFolder);
    return choices;
}

} // namespace sonvark::cli
