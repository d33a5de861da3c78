/*
 * Reads a file's chapter list back out of the probe's console text, and turns chapter times and
 * titles into the same forms that text shows, so the in-process reader and the text reader agree.
 * chaptersInProbeText goes through the lines in three stages: it skips to the input's duration
 * line, then to the "Chapters:" line, then reads indented chapter lines and their titles until a
 * less indented line ends the list. chapterMilliseconds parses each time, and probeShownText
 * reshapes a raw title the way the probe prints it.
 */
#include "engine/ffmpeg/MediaChapter.h"

#include "base/PlainText.h"
#include "engine/ffmpeg/ConsoleLines.h"
#include "engine/ffmpeg/TimeText.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace sonvark::engine {

namespace {

constexpr std::string_view kDurationMarker = "Duration: ";
constexpr std::string_view kChaptersLine = "Chapters:";
constexpr std::string_view kChapterMarker = "Chapter #0:";
constexpr std::string_view kStartMarker = ": start ";
constexpr std::string_view kEndMarker = ", end ";
constexpr std::string_view kMetadataLine = "Metadata:";
constexpr size_t kShownLineBytes = 255;
// Any line indented by fewer spaces than this ends the chapter list, or ends the search for one.
constexpr size_t kListIndent = 4;

size_t indent(std::string_view line) {
    // Clamping npos to the size means an empty line counts as indent 0, which ends a list.
    return std::min(line.find_first_not_of(' '), line.size());
}

// The chapter's times from "Chapter #0:n: start S, end E"; nothing for any other line.
std::optional<MediaChapter> chapterLine(std::string_view line) {
    if (!line.starts_with(kChapterMarker)) {
        return std::nullopt;
    }
    const size_t start = line.find(kStartMarker);
    const size_t end = line.find(kEndMarker);
    // A ", end " found before ": start " means the line is not in the expected shape.
    if (start == std::string_view::npos || end == std::string_view::npos || end < start) {
        return std::nullopt;
    }
    const size_t startAt = start + kStartMarker.size();
    const auto startTime = chapterMilliseconds(line.substr(startAt, end - startAt));
    const auto endTime = chapterMilliseconds(line.substr(end + kEndMarker.size()));
    if (!startTime || !endTime) {
        return std::nullopt;
    }
    return MediaChapter{*startTime, *endTime, {}};
}

} // namespace

std::optional<std::int64_t> chapterMilliseconds(std::string_view seconds) {
    bool negative = false;
    if (seconds.starts_with('-')) {
        negative = true;
        seconds.remove_prefix(1);
    }
    const size_t point = seconds.find('.');
    const std::string_view whole = seconds.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view{} : seconds.substr(point + 1);
    const auto allDigits = [](std::string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    };
    // "5." is taken as 5 seconds, since an empty fraction counts as all digits. "-" and ".5" are
    // refused because their whole part is empty.
    if (whole.empty() || !allDigits(whole) || !allDigits(fraction)) {
        return std::nullopt;
    }
    // Leaves room for value * 1000 plus up to 1000 more from the fraction and the rounding step,
    // so nothing overflows.
    constexpr std::int64_t kMostSeconds = std::numeric_limits<std::int64_t>::max() / 1000 - 1;
    std::int64_t value = 0;
    for (const char digit : whole) {
        value = value * 10 + (digit - '0');
        if (value > kMostSeconds) {
            return std::nullopt;
        }
    }
    std::int64_t milliseconds = value * 1000;
    std::int64_t scale = 100;
    for (size_t index = 0; index < fraction.size() && index < 3; ++index) {
        milliseconds += (fraction[index] - '0') * scale;
        scale /= 10;
    }
    // Only the fourth decimal decides the rounding. "2.500000" gives 2000 + 500 = 2500, and
    // "0.0005" gives 0 + 1 = 1. Negation comes after rounding, so halves round away from zero.
    if (fraction.size() > 3 && fraction[3] >= '5') {
        ++milliseconds;
    }
    return negative ? -milliseconds : milliseconds;
}

std::string probeShownText(std::string_view value) {
    std::string shown;
    while (!value.empty()) {
        const size_t cut = std::min(value.find_first_of("\x08\x0a\x0b\x0c\x0d"), value.size());
        // Each piece between control characters keeps at most 255 bytes, so a 300-byte title with
        // no breaks keeps only its first 255.
        shown.append(value.substr(0, std::min(cut, kShownLineBytes)));
        value.remove_prefix(cut);
        if (value.empty()) {
            break;
        }
        // Only CR and LF become a space; backspace, VT and FF are dropped. So "a\r\nb" becomes "a
        // b".
        if (value.front() == '\r' || value.front() == '\n') {
            shown.push_back(' ');
        }
        value.remove_prefix(1);
    }
    return shown;
}

std::vector<MediaChapter> chaptersInProbeText(std::string_view probeText) {
    ConsoleLines splitter;
    std::vector<std::string> lines = splitter.add(probeText);
    // Whatever add has not yet returned as a line is kept as the last line.
    if (auto rest = splitter.takeRest()) {
        lines.push_back(std::move(*rest));
    }
    std::vector<MediaChapter> chapters;
    // The chapter list follows the input's duration line; a name the probe echoes before it
    // cannot open a list of its own.
    bool afterDuration = false;
    bool inList = false;
    bool inTitle = false;
    bool inChapter = false;
    for (const std::string& whole : lines) {
        const std::string_view line = trimmed(whole);
        if (!afterDuration) {
            afterDuration = line.starts_with(kDurationMarker) && !echoesAName(line);
            continue;
        }
        if (!inList) {
            inList = line == kChaptersLine;
            if (!inList && indent(whole) < kListIndent) {
                break; // the input's streams follow, or another input's header
            }
            continue;
        }
        // The list's lines are indented deeper than the stream lines that follow it.
        if (indent(whole) < kListIndent) {
            break;
        }
        if (line.starts_with(kChapterMarker)) {
            const std::optional<MediaChapter> chapter = chapterLine(line);
            // After an unreadable chapter line, its metadata is skipped rather than attached to
            // the chapter before it.
            inChapter = chapter.has_value();
            inTitle = false;
            if (chapter) {
                chapters.push_back(*chapter);
            }
            continue;
        }
        if (!inChapter || line == kMetadataLine) {
            continue;
        }
        // "title           : Intro", or ": more" continuing the value after a line break; a
        // value the probe shows empty leaves the colon last on its line.
        size_t colon = whole.find(": ");
        if (colon == std::string::npos && line.ends_with(':')) {
            colon = whole.rfind(':');
        }
        if (colon == std::string::npos) {
            continue;
        }
        const std::string_view key = trimmed(std::string_view(whole).substr(0, colon));
        // When the colon is the last character on the line, the value is empty.
        const std::string_view value =
            colon + 2 <= whole.size() ? std::string_view(whole).substr(colon + 2) : "";
        if (!key.empty()) {
            // Any other non-empty key ends a title, so later continuation lines are not appended
            // to it.
            inTitle = sameLetters(key, "title");
            if (inTitle) {
                chapters.back().title = std::string(value);
            }
        } else if (inTitle) {
            chapters.back().title += ' ';
            chapters.back().title += value;
        }
    }
    return chapters;
}

} // namespace sonvark::engine
