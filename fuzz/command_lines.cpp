// Builds the converter's commands from fuzzed settings boxes, folders and input names, and
// checks them: every argument reaches the converter as exactly one argument, also through the
// Windows text form; the input is passed unchanged; the output pattern is the folder and base
// name with every "%" doubled and the piece number's "%05d" as its only template; the format
// options are items of the window's lists; and a piece length that a run starts with is a
// whole number of seconds, at least 1.

#include "../tests/support/WindowsArguments.h"
#include "FuzzCheck.h"

#include "base/GetFile.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/process/CommandLine.h"
#include "engine/run/StartCommand.h"
#include "settings/ConversionChoices.h"
#include "settings/SettingLists.h"
#include "settings/TypedChoices.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace sonvark;
using namespace sonvark::engine;

std::string joined(const std::vector<std::string>& arguments) {
    std::string out;
    for (const std::string& argument : arguments) {
        out += "[" + argument + "] ";
    }
    return out;
}

void checkRendering(const CommandLine& command) {
    const std::string line = command.render();
    FUZZ_CHECK(test::windowsArguments(line) == command.arguments,
               line + " from " + joined(command.arguments));
}

int fuzzedIndex(FuzzedDataProvider& provider) {
    return provider.ConsumeBool() ? provider.ConsumeIntegralInRange(-2, 13)
                                  : provider.ConsumeIntegral<int>();
}

template <typename List>
std::string itemOr(const List& items, int index, std::string_view fallback) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) {
        return std::string(fallback);
    }
    return std::string(items[static_cast<size_t>(index)]);
}

// The text of a pattern part with its doubled "%" made single again; nothing when it holds a
// "%" that is not doubled, which the converter would read as a template.
std::optional<std::string> undoubled(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%') {
            if (i + 1 >= text.size() || text[i + 1] != '%') {
                return std::nullopt;
            }
            ++i;
        }
        out += text[i];
    }
    return out;
}

void checkOutputPattern(const settings::ConversionChoices& choices,
                        const engine::ConverterSettings& settings, const std::string& pattern) {
    static constexpr std::array<std::string_view, 9> kExtensions = {
        "mp3", "wma", "ogg", "wav", "flac", "ac3", "aac", "amr", "mpg"};
    const std::string extension = itemOr(kExtensions, choices.formatIndex, "mp3");
    const std::string ending = "%05d." + extension;
    FUZZ_CHECK(pattern.ends_with(ending), pattern);
    const std::string_view named =
        std::string_view(pattern).substr(0, pattern.size() - ending.size());
    const auto plain = undoubled(named);
    FUZZ_CHECK(plain.has_value(), pattern);
    const std::string& folder = settings.outputFolder;
    const std::string expected =
        folder + (folder.ends_with('/') ? "" : "/") + getBaseName(settings.input);
    FUZZ_CHECK(*plain == expected, pattern);

    const std::string folderPattern = outputFolderPattern(folder);
    FUZZ_CHECK(folderPattern.ends_with('/') && pattern.starts_with(folderPattern), folderPattern);
    FUZZ_CHECK(undoubled(folderPattern) == folder + (folder.ends_with('/') ? "" : "/"),
               folderPattern);
}

void checkFormatOptions(const settings::ConversionChoices& choices,
                        const std::vector<std::string>& options) {
    const std::string bitrate = itemOr(settings::kBitrates, choices.bitrateIndex, "128") + "k";
    // "As the source" leaves the rate or the channels out; no selection or a made-up index
    // gives 44100 Hz and stereo.
    const bool rateFromSource = settings::rateAt(choices.rateIndex) == settings::kFromSource;
    const bool channelsFromSource =
        settings::channelsAt(choices.channelIndex) == settings::kFromSource;
    const std::string rate = std::to_string(settings::rateAt(choices.rateIndex));
    const std::string channels = std::to_string(settings::channelsAt(choices.channelIndex));
    const int format = choices.formatIndex >= 0 &&
                               choices.formatIndex < static_cast<int>(settings::kFormats.size())
                           ? choices.formatIndex
                           : 0;
    FUZZ_CHECK(!options.empty() && options.front() == "-y", joined(options));
    FUZZ_CHECK(std::find(options.begin(), options.end(), "-vn") != options.end(), joined(options));
    for (size_t i = 0; i + 1 < options.size(); ++i) {
        const std::string& name = options[i];
        const std::string& value = options[i + 1];
        if (name == "-ab") {
            // An input whose audio cannot be kept as it is becomes MP3 at the usual 128 kbit/s,
            // since the boxes are not read while the original audio is chosen.
            FUZZ_CHECK(value == (format == 7                           ? "7.4k"
                                 : format == settings::kOriginalFormat ? "128k"
                                                                       : bitrate),
                       joined(options));
        } else if (name == "-ar") {
            FUZZ_CHECK(value == (format == 7 ? "8000" : rate), joined(options));
        } else if (name == "-ac") {
            FUZZ_CHECK(value == (format == 7 ? "1" : channels), joined(options));
        }
    }
    // The original audio's stand-in keeps the input's sample rate and channels.
    if (format == settings::kOriginalFormat) {
        FUZZ_CHECK(std::find(options.begin(), options.end(), "-ab") != options.end() &&
                       std::find(options.begin(), options.end(), "-ar") == options.end() &&
                       std::find(options.begin(), options.end(), "-ac") == options.end(),
                   joined(options));
    }
    // MP3 and MPG carry all three choices, so none of them may be dropped, unless it is to be
    // the input's own; OGG carries the channels alone.
    const auto carries = [&](const char* name) {
        return std::find(options.begin(), options.end(), name) != options.end();
    };
    if (format == 0 || format == 8) {
        FUZZ_CHECK(carries("-ab"), joined(options));
        FUZZ_CHECK(carries("-ar") != rateFromSource, joined(options));
        FUZZ_CHECK(carries("-ac") != channelsFromSource, joined(options));
    }
    if (format == 2) {
        FUZZ_CHECK(carries("-ac") != channelsFromSource && !carries("-ar"), joined(options));
    }
}

// A split text of plain digits gives exactly that many seconds, minutes or hours. Chapters and
// whole files are cut by no length: they give no seconds, and a whole file always has its one
// piece.
void checkPieceLength(const settings::ConversionChoices& choices, std::int32_t previousSeconds) {
    const PieceLength previous =
        PieceLength().next(std::to_string(previousSeconds), settings::Unit::seconds);
    FUZZ_CHECK(previous.seconds() == previousSeconds);
    const settings::Unit unit = settings::unitAt(choices.unitIndex);
    if (!settings::isTimeUnit(unit)) {
        const PieceLength fresh = PieceLength().next(choices.splitText, unit);
        FUZZ_CHECK(fresh.seconds() == 0, choices.splitText);
        FUZZ_CHECK(usablePieceLength(choices).has_value() ==
                       (unit == settings::Unit::wholeFile || fresh.chaptersPerPiece() >= 1),
                   choices.splitText);
        return;
    }
    const PieceLength length =
        previous.next(choices.splitText, settings::unitAt(choices.unitIndex));
    const std::int64_t factor = choices.unitIndex == 0 ? 1 : choices.unitIndex == 1 ? 60 : 3600;
    const std::string& text = choices.splitText;
    const bool plainDigits = !text.empty() && text.size() <= 6 &&
                             text.find_first_not_of("0123456789") == std::string::npos;
    if (plainDigits) {
        // A length beyond the 32-bit range keeps the previous file's.
        const std::int64_t seconds = std::stoll(text) * factor;
        const bool fits = seconds <= std::numeric_limits<std::int32_t>::max();
        FUZZ_CHECK(length.seconds() == (fits ? seconds : previousSeconds), text);
    } else if (text.find_first_of("0123456789") == std::string::npos) {
        FUZZ_CHECK(length.seconds() == previousSeconds, text);
    }

    const auto usable = usablePieceLength(choices);
    const PieceLength fresh =
        PieceLength().next(choices.splitText, settings::unitAt(choices.unitIndex));
    if (usable) {
        FUZZ_CHECK(usable->seconds() >= 1 && usable->seconds() == fresh.seconds(), text);
    } else {
        FUZZ_CHECK(fresh.seconds() < 1, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);
    // The boxes' indices as a settings file may hold them; the commands receive their values
    // through the one conversion, which the checks below hold against the lists.
    settings::ConversionChoices choices;
    ConverterSettings settings;
    choices.bitrateIndex = fuzzedIndex(provider);
    choices.rateIndex = fuzzedIndex(provider);
    choices.channelIndex = fuzzedIndex(provider);
    choices.formatIndex = fuzzedIndex(provider);
    choices.unitIndex = fuzzedIndex(provider);
    const std::int32_t previousSeconds = provider.ConsumeIntegralInRange(1, 100000);
    choices.splitText = provider.ConsumeRandomLengthString(24);
    choices.outputFolder = provider.ConsumeRandomLengthString(200);
    settings.audio = settings::typedChoices(choices);
    settings.outputFolder = choices.outputFolder;
    settings.programFolder = provider.ConsumeRandomLengthString(100);
    settings.stagingFolder = provider.ConsumeRandomLengthString(100);
    settings.input = provider.ConsumeRemainingBytesAsString();

    checkPieceLength(choices, previousSeconds);

    const std::string converter = converterPath(settings.programFolder);
    FUZZ_CHECK(converter.ends_with("/data/conv"), converter);
    const std::string decoded = decodedWavePath(settings.stagingFolder);
    FUZZ_CHECK(decoded.starts_with(settings.stagingFolder) && decoded.ends_with("/tmp.wav"),
               decoded);

    const CommandLine decode = decodeCommand(settings);
    FUZZ_CHECK((decode.arguments == std::vector<std::string>{converter, "-threads", "1", "-i",
                                                             settings.input, decoded}),
               joined(decode.arguments));
    checkRendering(decode);

    const CommandLine probe = probeCommand(settings);
    FUZZ_CHECK((probe.arguments == std::vector<std::string>{converter, "-i", settings.input}),
               joined(probe.arguments));
    checkRendering(probe);
    const CommandLine decodedProbe = decodedProbeCommand(settings);
    FUZZ_CHECK((decodedProbe.arguments == std::vector<std::string>{converter, "-i", decoded}),
               joined(decodedProbe.arguments));

    const PieceLength length =
        PieceLength().next(choices.splitText, settings::unitAt(choices.unitIndex));
    const CommandLine conversion = conversionCommand(settings, length);
    const std::vector<std::string>& arguments = conversion.arguments;
    FUZZ_CHECK(arguments.size() >= 11, joined(arguments));
    FUZZ_CHECK(
        (std::vector<std::string>(arguments.begin(), arguments.begin() + 9) ==
         std::vector<std::string>{converter, "-i", settings.input, "-f", "segment", "-segment_time",
                                  std::to_string(length.seconds()), "-reset_timestamps", "1"}),
        joined(arguments));
    checkFormatOptions(choices,
                       std::vector<std::string>(arguments.begin() + 9, arguments.end() - 1));
    checkOutputPattern(choices, settings, arguments.back());
    checkRendering(conversion);
    return 0;
}
