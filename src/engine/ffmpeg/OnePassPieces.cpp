#include "engine/ffmpeg/OnePassPieces.h"

#include <algorithm>

namespace sonvark::engine {

namespace {

// How much of the input before a group is decoded and dropped, as for a piece on its own.
constexpr std::int64_t kLeadInMilliseconds = 1000;

// How much the input is read past a group's last cut. The cut itself falls on the sample, in
// the graph; the converter's own limit on the input only keeps it from decoding the rest of the
// file, and a margin keeps that limit clear of the cut whatever its rounding.
constexpr std::int64_t kReadMarginMilliseconds = 1000;

// The sample rate the chosen format asks for, which the graph then reaches once for the whole
// span; none where the encoder takes the input's own rate, or picks the nearest it allows.
// A rate the input's own is brought to, since the encoder cannot take it, is asked for too.
std::optional<int> chosenRate(const ConverterSettings& settings) {
    using settings::Format;
    if (settings.fittedRateHz != 0 && settings.audio.format != Format::amr) {
        return settings.fittedRateHz;
    }
    switch (settings.audio.format) {
    case Format::mp3:
    case Format::mpg:
        if (settings.audio.rateHz == settings::kFromSource) {
            return std::nullopt;
        }
        return settings.audio.rateHz;
    case Format::amr:
        return 8000; // as the AMR options and the AMR wave options ask
    default:
        break;
    }
    return std::nullopt;
}

std::string label(const char* kind, size_t number) {
    return "[" + std::string(kind) + std::to_string(number) + "]";
}

CommandLine groupCommand(const ConverterSettings& settings, const std::vector<PieceSpan>& plan,
                         size_t first, size_t count, const std::optional<std::string>& title) {
    const PieceSpan& head = plan[first];
    const PieceSpan& tail = plan[first + count - 1];
    const std::int64_t start = head.startMilliseconds;
    const std::int64_t leadIn = std::min(start, kLeadInMilliseconds);
    std::optional<std::int64_t> span;
    if (tail.lengthMilliseconds) {
        span = tail.startMilliseconds + *tail.lengthMilliseconds - start;
    }

    CommandLine command{{converterPath(settings.programFolder)}};
    std::vector<std::string>& arguments = command.arguments;
    if (start - leadIn > 0) {
        arguments.insert(arguments.end(), {"-ss", converterSeconds(start - leadIn)});
    }
    if (span) {
        arguments.insert(arguments.end(),
                         {"-t", converterSeconds(leadIn + *span + kReadMarginMilliseconds)});
    }
    arguments.insert(arguments.end(), {"-i", settings.input});

    std::string graph = "[0:a:0]";
    if (const auto rate = chosenRate(settings)) {
        graph += "aresample=" + std::to_string(*rate) + ",";
    }
    // From here on a timestamp is the number of samples before it, whatever gaps or offsets the
    // input's own timestamps have, so the cuts and the lead-in fall on the sample.
    graph += "asetpts=N/SR/TB,";
    if (leadIn > 0 || span) {
        graph += "atrim=";
        if (leadIn > 0) {
            graph += "start=" + converterSeconds(leadIn) + (span ? ":" : "");
        }
        if (span) {
            graph += "end=" + converterSeconds(leadIn + *span);
        }
        graph += ",asetpts=PTS-STARTPTS,";
    }
    graph += "asplit[all][tap];[all]";
    if (count > 1) {
        graph += "asegment=timestamps=";
        for (size_t index = first + 1; index < first + count; ++index) {
            graph += (index > first + 1 ? "|" : "") +
                     converterSeconds(plan[index].startMilliseconds - start);
        }
    } else {
        // One piece needs no cut; the filter only passes it on under the label a cut would give.
        graph += "anull";
    }
    for (size_t piece = 0; piece < count; ++piece) {
        graph += label("s", piece);
    }
    for (size_t piece = 0; piece < count; ++piece) {
        graph += ";" + label("s", piece) + "asetpts=PTS-STARTPTS" + label("p", piece);
    }
    arguments.insert(arguments.end(), {"-filter_complex", graph});
    arguments.insert(arguments.end(), {"-map", "[tap]", "-c:a", "pcm_s16le", "-f", "null", "-"});

    for (size_t piece = 0; piece < count; ++piece) {
        const int index = static_cast<int>(first + piece);
        PieceOutput output = convertedPieceOutput(settings, index);
        arguments.insert(arguments.end(), {"-map", label("p", piece)});
        arguments.insert(arguments.end(), std::make_move_iterator(output.options.begin()),
                         std::make_move_iterator(output.options.end()));
        const std::vector<std::string> tags = tagOptions(plan, first + piece, title);
        arguments.insert(arguments.end(), tags.begin(), tags.end());
        const std::vector<std::string> chapters = chapterOptions(plan[first + piece]);
        arguments.insert(arguments.end(), chapters.begin(), chapters.end());
        // A single file, not a pattern: a "%" in the folder or the name is taken as it is.
        arguments.push_back(std::move(output.path));
    }
    return command;
}

} // namespace

size_t quotedCommandLength(const std::vector<std::string>& arguments) {
    size_t length = 0;
    for (const std::string& argument : arguments) {
        length += argument.size() + 3; // two quotes and a space
        length += static_cast<size_t>(std::count_if(argument.begin(), argument.end(),
                                                    [](char c) { return c == '"' || c == '\\'; }));
    }
    return length;
}

std::vector<PieceGroup> onePassPiecesCommands(const ConverterSettings& settings,
                                              const std::vector<PieceSpan>& plan,
                                              const std::optional<std::string>& title,
                                              size_t longestCommand, size_t firstPiece) {
    std::vector<PieceGroup> groups;
    if (keepsOriginalAudio(settings)) {
        return groups;
    }
    size_t first = firstPiece;
    while (first < plan.size()) {
        // A command grows with every piece it writes, so the most pieces that fit are found by
        // halving: a plan of hundreds of pieces is built a handful of times, not once per piece.
        size_t fits = 1;
        size_t tooMany = std::min(plan.size() - first, kMostPiecesPerGroup) + 1;
        CommandLine best = groupCommand(settings, plan, first, 1, title);
        while (tooMany - fits > 1) {
            const size_t middle = fits + (tooMany - fits) / 2;
            CommandLine candidate = groupCommand(settings, plan, first, middle, title);
            if (quotedCommandLength(candidate.arguments) <= longestCommand) {
                fits = middle;
                best = std::move(candidate);
            } else {
                tooMany = middle;
            }
        }
        groups.push_back({std::move(best), first, fits});
        first += fits;
    }
    return groups;
}

} // namespace sonvark::engine
