#include "engine/ffmpeg/ConverterCommands.h"

#include "base/GetFile.h"
#include "base/NumberText.h"
#include "engine/ffmpeg/KeptAudio.h"
#include "engine/ffmpeg/PauseSearch.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <limits>

namespace sonvark::engine {

namespace {

std::string doublePercents(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += c;
        if (c == '%') {
            out += '%';
        }
    }
    return out;
}

struct FormatOptions {
    std::vector<std::string> options;
    std::string extension;
};

// The pieces keep the input's audio: lossy packets are copied as they are, since a second
// encoding would lose more; lossless audio is encoded again with its own codec, which keeps
// every sample and lets the cut fall on the sample rather than on a frame of thousands. An MP3
// piece gets the same ID3 version as a converted one.
FormatOptions keptOptions(const std::string& extension, const std::string& codec) {
    const bool lossless = isLosslessCodec(codec);
    FormatOptions kept{{"-y", "-map", "0:a:0", "-c:a", lossless ? codec : "copy"}, extension};
    if (extension == "mp3") {
        kept.options.insert(kept.options.end(), {"-id3v2_version", "3"});
    }
    return kept;
}

FormatOptions formatOptions(const settings::TypedChoices& audio,
                            const std::string& keptExtension = {},
                            const std::string& keptCodec = {}) {
    const std::string bitrate = std::to_string(audio.bitrateKbps) + "k";
    // "As the source" leaves an option out, so that the converter keeps the input's own value.
    const auto option = [](const char* name, int value) {
        return value == settings::kFromSource
                   ? std::vector<std::string>{}
                   : std::vector<std::string>{name, std::to_string(value)};
    };
    const auto with = [](std::vector<std::string> options, const std::vector<std::string>& more) {
        options.insert(options.end(), more.begin(), more.end());
        return options;
    };
    const std::vector<std::string> channels = option("-ac", audio.channels);
    const std::vector<std::string> rateAndChannels = with(option("-ar", audio.rateHz), channels);

    using settings::Format;
    switch (audio.format) {
    case Format::original:
        if (!keptExtension.empty()) {
            return keptOptions(keptExtension, keptCodec);
        }
        // An input whose audio cannot be kept becomes MP3 at the program's usual bitrate. The
        // boxes are disabled while Original is chosen, so none is read: the sample rate and
        // the channels stay the input's where MP3 allows them, and the nearest ones otherwise.
        return {{"-y", "-map_metadata", "0", "-id3v2_version", "3", "-vn", "-ab",
                 std::to_string(settings::TypedChoices{}.bitrateKbps) + "k"},
                "mp3"};
    case Format::mp3:
        return {with({"-y", "-map_metadata", "0", "-id3v2_version", "3", "-vn", "-ab", bitrate},
                     rateAndChannels),
                "mp3"};
    case Format::wma:
        return {{"-y", "-vn", "-acodec", "wmav1"}, "wma"};
    case Format::ogg:
        // The channel box alone reaches OGG, whose encoder takes any rate.
        return {with({"-y", "-vn"}, channels), "ogg"};
    case Format::wav:
        return {{"-y", "-vn", "-acodec", "pcm_s16le"}, "wav"};
    case Format::flac:
        return {{"-y", "-vn"}, "flac"};
    case Format::ac3:
        return {{"-y", "-vn"}, "ac3"};
    case Format::aac:
        return {{"-y", "-vn", "-ab", bitrate}, "aac"};
    case Format::amr:
        return {{"-y", "-vn", "-ar", "8000", "-ab", "7.4k", "-ac", "1"}, "amr"};
    case Format::mpg:
        break;
    }
    return {with({"-y", "-vn", "-ab", bitrate}, rateAndChannels), "mpg"};
}

// The format options of converted pieces, brought to the rate and channel count the file's
// encoder can take where it cannot take the input's own.
FormatOptions convertedOptions(const ConverterSettings& settings, FormatOptions format) {
    if (settings.fittedRateHz != 0) {
        format.options.insert(format.options.end(), {"-ar", std::to_string(settings.fittedRateHz)});
    }
    if (settings.fittedChannels != 0) {
        format.options.insert(format.options.end(),
                              {"-ac", std::to_string(settings.fittedChannels)});
    }
    return format;
}

// How much of the input before a piece is decoded and dropped. A second covers the frames an
// audio decoder needs to warm up, and costs little.
constexpr std::int64_t kLeadInMilliseconds = 1000;

// Seconds as the converter reads them, with a full stop whatever the locale: "29" or "29.5".
std::string secondsText(std::int64_t milliseconds) {
    std::string text = std::to_string(milliseconds / 1000);
    if (const std::int64_t rest = milliseconds % 1000; rest != 0) {
        char fraction[8];
        std::snprintf(fraction, sizeof fraction, ".%03d", static_cast<int>(rest));
        std::string digits(fraction);
        while (digits.back() == '0') {
            digits.pop_back();
        }
        text += digits;
    }
    return text;
}

constexpr const char* kAmrExtension = "amr";

// The converter cuts and resamples as for AMR, and keeps the samples as they are, so that
// Sonvark can encode them.
FormatOptions amrWaveOptions() {
    return {{"-y", "-vn", "-acodec", "pcm_s16le", "-ar", "8000", "-ac", "1"}, "wav"};
}

} // namespace

PieceLength PieceLength::next(std::string_view splitText, settings::Unit unit) const {
    if (unit == settings::Unit::wholeFile) {
        return PieceLength(unit, 0);
    }
    const auto number = parseNumber(splitText);
    if (!number) {
        return *this;
    }
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Rounding comes before the unit, so 1.5 minutes are 2 minutes.
    const auto whole = roundToInteger(*number, kMin, kMax);
    if (!whole) {
        return *this;
    }
    const std::int64_t factor = settings::isTimeUnit(unit) ? static_cast<std::int64_t>(unit) : 1;
    const std::int64_t product = *whole * factor;
    if (product < kMin || product > kMax) {
        return *this;
    }
    return PieceLength(unit, static_cast<std::int32_t>(product));
}

std::string converterPath(const std::string& programFolder) {
    std::string folder = programFolder;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return (folder == "/" ? "" : folder) + "/data/conv";
}

std::string decodedWavePath(const std::string& stagingFolder, int workingSlot) {
    const std::string name =
        workingSlot <= 0 ? "tmp.wav" : "tmp" + std::to_string(workingSlot + 1) + ".wav";
    return stagingFolder + (stagingFolder.ends_with('/') ? "" : "/") + name;
}

bool isFlacInput(const std::string& path) {
    if (path.size() < 4) {
        return false;
    }
    std::string last = path.substr(path.size() - 4);
    for (char& c : last) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return last == "FLAC";
}

CommandLine decodeCommand(const ConverterSettings& settings) {
    return {{converterPath(settings.programFolder), "-threads", "1", "-i", settings.input,
             decodedWavePath(settings.stagingFolder, settings.workingSlot)}};
}

CommandLine probeCommand(const ConverterSettings& settings) {
    return {{converterPath(settings.programFolder), "-i", settings.input}};
}

CommandLine decodedProbeCommand(const ConverterSettings& settings) {
    return {{converterPath(settings.programFolder), "-i",
             decodedWavePath(settings.stagingFolder, settings.workingSlot)}};
}

CommandLine encoderListCommand(const ConverterSettings& settings) {
    return {{converterPath(settings.programFolder), "-hide_banner", "-encoders"}};
}

CommandLine filterListCommand(const ConverterSettings& settings) {
    return {{converterPath(settings.programFolder), "-hide_banner", "-filters"}};
}

std::string pieceExtension(settings::Format format) {
    return formatOptions(settings::TypedChoices{format}).extension;
}

std::string pieceExtension(const ConverterSettings& settings) {
    return formatOptions(settings.audio, settings.keptExtension, settings.keptCodec).extension;
}

bool keepsOriginalAudio(const ConverterSettings& settings) {
    return settings.audio.format == settings::Format::original && !settings.keptExtension.empty();
}

std::string pieceBaseName(const ConverterSettings& settings) {
    return settings.pieceBaseName.empty() ? getBaseName(settings.input) : settings.pieceBaseName;
}

CommandLine pauseSearchCommand(const ConverterSettings& settings, std::int64_t startMs,
                               std::optional<std::int64_t> lengthMs) {
    // Each detector marks the frames where a quiet stretch starts or ends; two printers named
    // after its threshold show those marks, and the marks are cleared before the next detector,
    // so that each printer shows its own detector's alone.
    // The detectors only compare levels, so they listen at 8000 Hz in frames of half a second:
    // the decoding is then most of the pass's work. A cheap resampler does, since its small
    // error lies far below any threshold; 4 kHz of bandwidth still holds the consonants of
    // speech, so that no pause is found in the middle of one. The channels are not mixed: in a
    // mix, channels in opposite phase cancel into a quiet that is not there, and each detector
    // takes a stretch for quiet only when every channel is quiet.
    std::string filters =
        "aresample=8000:filter_size=4:phase_shift=4,aformat=sample_fmts=flt,asetnsamples=n=4000,";
    for (const int threshold : kPauseThresholds) {
        const std::string name = std::to_string(-threshold);
        filters += "silencedetect=noise=" + std::to_string(threshold) +
                   "dB:duration=" + secondsText(kShortestPauseMilliseconds) + ",ametadata@s" +
                   name + "=mode=print:key=lavfi.silence_start,ametadata@e" + name +
                   "=mode=print:key=lavfi.silence_end,ametadata=mode=delete,";
    }
    // The loudness summary comes at the end; the per-frame lines would flood the console text.
    filters += "ebur128=framelog=verbose";
    CommandLine command{{converterPath(settings.programFolder), "-hide_banner"}};
    if (startMs > 0) {
        command.arguments.insert(command.arguments.end(), {"-ss", secondsText(startMs)});
    }
    if (lengthMs) {
        command.arguments.insert(command.arguments.end(), {"-t", secondsText(*lengthMs)});
    }
    command.arguments.insert(command.arguments.end(),
                             {"-i", settings.input, "-vn", "-sn", "-dn", "-map", "0:a:0", "-af",
                              filters, "-f", "null", "-"});
    return command;
}

std::string outputFolderPattern(const std::string& outputFolder) {
    return doublePercents(outputFolder.ends_with('/') ? outputFolder : outputFolder + "/");
}

CommandLine conversionCommand(const ConverterSettings& settings, PieceLength pieceLength) {
    // Without -reset_timestamps every piece but the first would start where it lay in the
    // input, and its header would count from there.
    CommandLine command{{converterPath(settings.programFolder), "-i", settings.input, "-f",
                         "segment", "-segment_time", std::to_string(pieceLength.seconds()),
                         "-reset_timestamps", "1"}};
    FormatOptions format =
        keepsOriginalAudio(settings)
            ? formatOptions(settings.audio, settings.keptExtension, settings.keptCodec)
            : convertedOptions(settings, formatOptions(settings.audio));
    const bool amrAsWave = !settings.amrWaveFolder.empty() && format.extension == kAmrExtension &&
                           !keepsOriginalAudio(settings);
    if (amrAsWave) {
        format = amrWaveOptions();
    }
    for (std::string& option : format.options) {
        command.arguments.push_back(std::move(option));
    }
    command.arguments.push_back(
        outputFolderPattern(amrAsWave ? settings.amrWaveFolder : settings.outputFolder) +
        doublePercents((amrAsWave ? std::string() : settings.temporaryPrefix) +
                       pieceBaseName(settings)) +
        "%05d." + format.extension);
    return command;
}

PieceTags numberedTags(const std::string& title, int number, int count) {
    const std::string place = std::to_string(number) + "/" + std::to_string(count);
    return {title + " (" + place + ")", place};
}

std::vector<std::string> chapterOptions(const PieceSpan& piece) {
    if (piece.startMilliseconds == 0 && !piece.lengthMilliseconds) {
        return {};
    }
    return {"-map_chapters", "-1"};
}

std::vector<std::string> tagOptions(const PieceTags& tags) {
    std::vector<std::string> options{"-metadata", "title=" + tags.title, "-metadata",
                                     "track=" + tags.track};
    if (!tags.artist.empty()) {
        options.insert(options.end(), {"-metadata", "artist=" + tags.artist});
    }
    return options;
}

std::optional<PieceTags> pieceTags(const std::vector<PieceSpan>& plan, size_t index,
                                   const std::optional<std::string>& title) {
    if (index < plan.size() && plan[index].tags) {
        return plan[index].tags;
    }
    if (title) {
        return numberedTags(*title, static_cast<int>(index) + 1, static_cast<int>(plan.size()));
    }
    return std::nullopt;
}

std::vector<std::string> tagOptions(const std::vector<PieceSpan>& plan, size_t index,
                                    const std::optional<std::string>& title) {
    const std::optional<PieceTags> tags = pieceTags(plan, index, title);
    return tags ? tagOptions(*tags) : std::vector<std::string>{};
}

bool formatCarriesTags(settings::Format format) {
    using settings::Format;
    switch (format) {
    case Format::mp3:
    case Format::wma:
    case Format::ogg:
    case Format::flac:
    case Format::original: // MP3 for an input whose audio cannot be kept
        return true;
    case Format::wav:
    case Format::ac3:
    case Format::aac:
    case Format::amr:
    case Format::mpg:
        break;
    }
    return false;
}

bool formatCarriesTags(const ConverterSettings& settings) {
    if (!keepsOriginalAudio(settings)) {
        return formatCarriesTags(settings.audio.format);
    }
    // An MP4 file (.m4a) has tags of its own as well.
    const std::string& kept = settings.keptExtension;
    return kept == "mp3" || kept == "wma" || kept == "ogg" || kept == "flac" || kept == "m4a";
}

namespace {

std::string numberedPath(const std::string& folder, const std::string& baseName, int index,
                         const std::string& extension, PieceNaming naming) {
    char number[16] = "";
    if (naming == PieceNaming::numbered) {
        std::snprintf(number, sizeof number, "%05d", index);
    }
    return (folder.ends_with('/') ? folder : folder + "/") + baseName + number + "." + extension;
}

} // namespace

std::string piecePath(const ConverterSettings& settings, int index) {
    return numberedPath(settings.outputFolder, pieceBaseName(settings), index,
                        pieceExtension(settings), settings.naming);
}

std::string writtenPiecePath(const ConverterSettings& settings, int index) {
    return numberedPath(settings.outputFolder, settings.temporaryPrefix + pieceBaseName(settings),
                        index, pieceExtension(settings), settings.naming);
}

CommandLine pieceCommand(const ConverterSettings& settings, const PieceSpan& piece, int index,
                         const std::optional<PieceTags>& tags) {
    CommandLine command{{converterPath(settings.programFolder)}};
    std::vector<std::string>& arguments = command.arguments;
    // Packets that are copied are not decoded, so a lead-in would only be dropped unread; and a
    // lossless decoder needs no warming up. The input is opened at the piece itself.
    const std::int64_t leadIn =
        keepsOriginalAudio(settings) ? 0 : std::min(piece.startMilliseconds, kLeadInMilliseconds);
    if (piece.startMilliseconds > 0) {
        arguments.insert(arguments.end(), {"-ss", secondsText(piece.startMilliseconds - leadIn)});
    }
    arguments.insert(arguments.end(), {"-i", settings.input});
    if (leadIn > 0) {
        arguments.insert(arguments.end(), {"-ss", secondsText(leadIn)});
    }
    if (piece.lengthMilliseconds) {
        arguments.insert(arguments.end(), {"-t", secondsText(*piece.lengthMilliseconds)});
    }
    FormatOptions format =
        keepsOriginalAudio(settings)
            ? formatOptions(settings.audio, settings.keptExtension, settings.keptCodec)
            : convertedOptions(settings, formatOptions(settings.audio));
    const bool amrAsWave = !settings.amrWaveFolder.empty() && format.extension == kAmrExtension &&
                           !keepsOriginalAudio(settings);
    if (amrAsWave) {
        format = amrWaveOptions();
    }
    for (std::string& option : format.options) {
        arguments.push_back(std::move(option));
    }
    if (tags) {
        const std::vector<std::string> options = tagOptions(*tags);
        arguments.insert(arguments.end(), options.begin(), options.end());
    }
    const std::vector<std::string> chapters = chapterOptions(piece);
    arguments.insert(arguments.end(), chapters.begin(), chapters.end());
    // A single file, not a pattern: a "%" in the folder or the name is taken as it is.
    arguments.push_back(amrAsWave ? numberedPath(settings.amrWaveFolder, pieceBaseName(settings),
                                                 index, format.extension, settings.naming)
                                  : writtenPiecePath(settings, index));
    return command;
}

CopiedPieces copiedPiecesCommand(const ConverterSettings& settings,
                                 const std::vector<PieceSpan>& plan, size_t first,
                                 const std::optional<std::string>& title) {
    CopiedPieces copied{{{converterPath(settings.programFolder)}}, 0};
    std::vector<std::string>& arguments = copied.command.arguments;
    if (first >= plan.size()) {
        return copied;
    }
    const std::int64_t spanStart = plan[first].startMilliseconds;
    if (spanStart > 0) {
        arguments.insert(arguments.end(), {"-ss", secondsText(spanStart)});
    }
    arguments.insert(arguments.end(), {"-i", settings.input, "-map", "0:a:0", "-c:a", "copy"});
    // The span's own length is filled in once its pieces are known.
    const size_t spanLengthAt = arguments.size();
    size_t length = 0;
    for (const std::string& argument : arguments) {
        length += argument.size() + 3;
    }
    std::vector<std::string> outputs;
    size_t index = first;
    for (; index < plan.size() && index - first < kMostPiecesPerCopy; ++index) {
        const PieceSpan& piece = plan[index];
        std::vector<std::string> output =
            formatOptions(settings.audio, settings.keptExtension, settings.keptCodec).options;
        if (piece.startMilliseconds > spanStart) {
            output.insert(output.end(), {"-ss", secondsText(piece.startMilliseconds - spanStart)});
        }
        if (piece.lengthMilliseconds) {
            output.insert(output.end(), {"-t", secondsText(*piece.lengthMilliseconds)});
        } else if (piece.startMilliseconds > 0 && settings.keptExtension == "mp3") {
            // The converter's MP3 muxer takes the end padding of the input's last frame for an
            // encoder delay of its own when the piece did not begin with the input's first
            // frame, and writes a garbled one (4096 samples) into the piece's header, which
            // decoders then skip. Without that header every frame is heard.
            output.insert(output.end(), {"-write_xing", "0"});
        }
        const std::vector<std::string> tags = tagOptions(plan, index, title);
        output.insert(output.end(), tags.begin(), tags.end());
        // Ogg keeps its comments in the audio stream, and a copied stream brings the input's
        // own title and track along, which win over the file's; the piece's must win.
        if (settings.keptExtension == "ogg") {
            for (size_t at = 0; at + 1 < tags.size(); at += 2) {
                output.insert(output.end(), {"-metadata:s:a:0", tags[at + 1]});
            }
        }
        const std::vector<std::string> chapters = chapterOptions(piece);
        output.insert(output.end(), chapters.begin(), chapters.end());
        // A single file, not a pattern: a "%" in the folder or the name is taken as it is.
        output.push_back(writtenPiecePath(settings, static_cast<int>(index)));
        size_t outputLength = 0;
        for (const std::string& argument : output) {
            outputLength += argument.size() + 3;
        }
        if (index > first && length + outputLength > kLongestCopyCommand) {
            break;
        }
        length += outputLength;
        outputs.insert(outputs.end(), std::make_move_iterator(output.begin()),
                       std::make_move_iterator(output.end()));
    }
    copied.count = index - first;
    std::vector<std::string> progress;
    const PieceSpan& last = plan[index - 1];
    if (last.lengthMilliseconds) {
        progress = {"-t",
                    secondsText(last.startMilliseconds + *last.lengthMilliseconds - spanStart)};
    }
    progress.insert(progress.end(), {"-f", "null", "-"});
    arguments.insert(arguments.begin() + static_cast<std::ptrdiff_t>(spanLengthAt),
                     progress.begin(), progress.end());
    arguments.insert(arguments.end(), std::make_move_iterator(outputs.begin()),
                     std::make_move_iterator(outputs.end()));
    return copied;
}

PieceOutput convertedPieceOutput(const ConverterSettings& settings, int index) {
    FormatOptions format = convertedOptions(settings, formatOptions(settings.audio));
    if (!settings.amrWaveFolder.empty() && format.extension == kAmrExtension) {
        format = amrWaveOptions();
        return {std::move(format.options),
                numberedPath(settings.amrWaveFolder, pieceBaseName(settings), index, "wav",
                             settings.naming)};
    }
    return {std::move(format.options),
            numberedPath(settings.outputFolder, settings.temporaryPrefix + pieceBaseName(settings),
                         index, format.extension, settings.naming)};
}

std::string converterSeconds(std::int64_t milliseconds) {
    return secondsText(milliseconds);
}

} // namespace sonvark::engine
