/*
 * Reads a copying command's arguments back into a PacketCopyPlan in a fixed order: an optional
 * span start, the input, the stream map and copy codec, an optional span length, the null output,
 * then the pieces one after another. Each piece's options are read until a word that does not
 * start with "-", which is its path. A word out of place, an unknown option or value, or an
 * unreadable time makes the whole read give nothing. Times are seconds turned into whole
 * milliseconds.
 */
#include "engine/ffmpeg/PacketCopyPlan.h"

#include <cstddef>
#include <string_view>

namespace sonvark::engine {

namespace {

// Seconds as the copying command writes them ("29", "29.5", "0.125"): whole milliseconds,
// nothing for any other text.
std::optional<std::int64_t> readSeconds(std::string_view text) {
    const size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
    // "29.5" splits into "29" and "5"; "29." is refused for its empty fraction and "1.2345" for a
    // fourth digit, and at most twelve whole digits keep the product by 1000 well inside int64.
    if (whole.empty() || whole.size() > 12 || fraction.size() > 3 ||
        (point != std::string_view::npos && fraction.empty())) {
        return std::nullopt;
    }
    std::int64_t milliseconds = 0;
    for (const char digit : whole) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        milliseconds = milliseconds * 10 + (digit - '0');
    }
    milliseconds *= 1000;
    // Each fractional digit is worth a tenth of the one before: "0.125" adds 1*100 + 2*10 + 5*1 =
    // 125.
    std::int64_t scale = 100;
    for (const char digit : fraction) {
        if (digit < '0' || digit > '9') {
            return std::nullopt;
        }
        milliseconds += (digit - '0') * scale;
        scale /= 10;
    }
    return milliseconds;
}

// Reads the arguments from `at` as a sequence of exact words; moves past them when they match.
bool takeWords(const std::vector<std::string>& arguments, size_t& at,
               std::initializer_list<std::string_view> words) {
    // Works on a copy of the position, so a partial match leaves `at` where it was.
    size_t here = at;
    for (const std::string_view word : words) {
        if (here >= arguments.size() || arguments[here] != word) {
            return false;
        }
        ++here;
    }
    at = here;
    return true;
}

// Reads an optional time option at `at` ("-ss 28.4") into `time` and moves past it; false when
// the option is there with a time that is not one.
bool takeTime(const std::vector<std::string>& arguments, size_t& at, std::string_view option,
              std::optional<std::int64_t>& time) {
    // An absent option, or one with no value after it, is not an error: `time` and `at` stay as
    // they were.
    if (at + 1 >= arguments.size() || arguments[at] != option) {
        return true;
    }
    time = readSeconds(arguments[at + 1]);
    at += 2;
    return time.has_value();
}

// One piece's options and its path, from `at`; nothing at an option not known here.
std::optional<CopiedPieceOutput> readPiece(const std::vector<std::string>& arguments, size_t& at) {
    CopiedPieceOutput piece;
    while (at < arguments.size()) {
        const std::string& option = arguments[at];
        // "-y" takes no value.
        if (option == "-y") {
            ++at;
            continue;
        }
        // The first word that is not an option, an empty one included, is the piece's path and
        // ends it.
        if (option.empty() || option.front() != '-') {
            piece.path = option;
            ++at;
            return piece;
        }
        // An option as the last word has no value, so the command is refused.
        if (at + 1 >= arguments.size()) {
            return std::nullopt;
        }
        const std::string& value = arguments[at + 1];
        at += 2;
        // The map and codec are accepted only with these values; any other falls through to the
        // refusal below.
        if (option == "-map" && value == "0:a:0") {
            continue;
        }
        if (option == "-c:a" && value == "copy") {
            continue;
        }
        // Kept without the dash: "-write_xing 0" becomes ("write_xing", "0").
        if (option == "-id3v2_version" || option == "-write_xing") {
            piece.muxerOptions.emplace_back(option.substr(1), value);
            continue;
        }
        if (option == "-map_chapters" && value == "-1") {
            piece.keepsChapters = false;
            continue;
        }
        if (option == "-metadata" || option == "-metadata:s:a:0") {
            const size_t equals = value.find('=');
            // A pair without "=" or with an empty key is refused; "title=" keeps an empty value.
            if (equals == std::string::npos || equals == 0) {
                return std::nullopt;
            }
            (option == "-metadata" ? piece.tags : piece.streamTags)
                .emplace_back(value.substr(0, equals), value.substr(equals + 1));
            continue;
        }
        if (option == "-ss" || option == "-t") {
            const auto milliseconds = readSeconds(value);
            if (!milliseconds) {
                return std::nullopt;
            }
            if (option == "-ss") {
                piece.startMilliseconds = *milliseconds;
            } else {
                piece.lengthMilliseconds = *milliseconds;
            }
            continue;
        }
        return std::nullopt;
    }
    // Arguments that run out before a path are refused.
    return std::nullopt;
}

} // namespace

std::optional<PacketCopyPlan> readPacketCopyPlan(const CommandLine& command) {
    const std::vector<std::string>& arguments = command.arguments;
    PacketCopyPlan plan;
    // The first argument is the program's path, so reading starts after it.
    size_t at = 1;
    std::optional<std::int64_t> spanStart;
    if (!takeTime(arguments, at, "-ss", spanStart)) {
        return std::nullopt;
    }
    plan.spanStartMilliseconds = spanStart.value_or(0);
    if (at + 1 >= arguments.size() || arguments[at] != "-i") {
        return std::nullopt;
    }
    plan.input = arguments[at + 1];
    at += 2;
    if (!takeWords(arguments, at, {"-map", "0:a:0", "-c:a", "copy"})) {
        return std::nullopt;
    }
    if (!takeTime(arguments, at, "-t", plan.spanLengthMilliseconds)) {
        return std::nullopt;
    }
    if (!takeWords(arguments, at, {"-f", "null", "-"})) {
        return std::nullopt;
    }
    while (at < arguments.size()) {
        auto piece = readPiece(arguments, at);
        if (!piece) {
            return std::nullopt;
        }
        plan.pieces.push_back(std::move(*piece));
    }
    // A command that writes no pieces is refused.
    if (plan.pieces.empty()) {
        return std::nullopt;
    }
    return plan;
}

} // namespace sonvark::engine
