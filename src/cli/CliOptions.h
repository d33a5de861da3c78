#pragma once

#include "settings/ConversionChoices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sonvark::cli {

enum class Action { Convert, ShowHelp, ShowVersion };

// What the command line asked for. A setting that was not given stays empty, so that the value
// of setup.ini, or else the program's default, applies to it.
struct CliOptions {
    Action action = Action::Convert;
    std::optional<int> formatIndex;
    std::optional<int> bitrateIndex;
    std::optional<int> rateIndex;
    std::optional<int> channelIndex;
    std::optional<std::string> splitText; // the number as typed, read like the split box
    std::optional<int> unitIndex;         // 0 seconds, 1 minutes, 2 hours, 3 chapters, 4 whole
    std::optional<std::string> outputFolder;
    // How many files are converted at once; not given, the processor cores. Kept within the
    // run's limits when the run begins.
    std::optional<int> jobs;
    // --existing: what becomes of a file whose pieces are already in the output folder, as
    // settings::kExistingReplace, kExistingKeep or kExistingSkip; not given, replace.
    std::optional<std::int16_t> existingSet;
    // --no-numbering: the pieces keep the source's tags unchanged, whatever options.ini says.
    bool noNumbering = false;
    // --cut-in-pause: the cuts go into pauses for this run; with =SECONDS, the search window
    // (1 to 60 seconds) instead of the one in options.ini.
    bool cutInPause = false;
    std::optional<int> pauseWindowSeconds;
    std::vector<std::string> inputs; // files and folders, in the order given
    // --files-from FILE: more names, read from FILE ("-": the standard input) after those
    // given; one a line, or NUL-separated with --null.
    std::optional<std::string> filesFrom;
    bool nullSeparated = false;
    // --report json: one JSON line a file on the standard output; the text for people goes to
    // the error stream then.
    bool jsonReport = false;
    // --plan: nothing is converted; each planned piece is one JSON line on the standard
    // output, and the text for people goes to the error stream.
    bool plan = false;
};

// Why the command line could not be used. The text is shown as it is, after the program name.
struct UsageError {
    std::string message;
};

// Reads the arguments that follow the program name. "--name value" and "--name=value" are both
// accepted; "--" ends the options, so that a file whose name starts with "-" can be given.
std::variant<CliOptions, UsageError> parseArguments(const std::vector<std::string>& arguments);

// The choices a run starts with: those given on the command line over `stored` (setup.ini
// over the program's defaults).
settings::ConversionChoices resolveChoices(const CliOptions& options,
                                           settings::ConversionChoices stored);

} // namespace sonvark::cli
