/*
 * Reads the times the converter prints. markedTexts cuts out what follows each marker, up to a
 * space, and echoesAName tells apart the lines that quote a name. Both readers go through
 * timeTextSeconds, which splits the text at its colons and reads the leading decimal of each field
 * with leadingField. readTimeText rounds the seconds to a 32-bit whole number with roundToInteger,
 * and readTimeMilliseconds rounds them to thousandths.
 */
#include "engine/ffmpeg/TimeText.h"

#include "base/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace sonvark::engine {

namespace {

// The decimal number at the start of the field; what follows it is ignored.
std::optional<double> leadingField(std::string_view field) {
    double value = 0;
    // The fixed format takes no exponent, so a field such as "1e3" reads as 1 and stops at the
    // "e". A leading minus is read.
    const auto [end, error] =
        std::from_chars(field.data(), field.data() + field.size(), value, std::chars_format::fixed);
    // An end still at the start means the field is empty or does not begin with a number, as in
    // "N/A". Infinity and NaN, which from_chars also reads, are refused.
    if (error != std::errc() || end == field.data() || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::vector<std::string_view> markedTexts(std::string_view line, std::string_view marker) {
    std::vector<std::string_view> texts;
    if (marker.empty()) {
        return texts;
    }
    // Each search starts one past the last match, so "time=1 time=2" gives "1" and then "2".
    for (size_t at = line.find(marker); at != std::string_view::npos;
         at = line.find(marker, at + 1)) {
        const size_t start = at + marker.size();
        const size_t space = line.find(' ', start);
        // With no space after the marker, the npos length takes the rest of the line.
        // "time=00:01:42.50 bitrate=..." gives "00:01:42.50".
        texts.push_back(
            line.substr(start, space == std::string_view::npos ? space : space - start));
    }
    return texts;
}

bool echoesAName(std::string_view line) {
    return line.find('\'') != std::string_view::npos;
}

namespace {

// The time text as seconds, before any rounding.
std::optional<double> timeTextSeconds(std::string_view text) {
    double fields[3] = {};
    size_t start = 0;
    for (int index = 0; index < 3; ++index) {
        // start passes the end only after a field that had no colon after it. "00:05" reads "00"
        // and "05", then fails here on the third field.
        if (start > text.size()) {
            return std::nullopt; // fewer than three fields
        }
        const size_t colon = text.find(':', start);
        const std::string_view field =
            text.substr(start, colon == std::string_view::npos ? colon : colon - start);
        const auto value = leadingField(field);
        if (!value) {
            return std::nullopt;
        }
        fields[index] = *value;
        // size+1 records that no colon was left. A trailing colon leaves start equal to size
        // instead, so its empty third field fails in leadingField.
        start = colon == std::string_view::npos ? text.size() + 1 : colon + 1;
    }
    // "00:01:42.50" gives 0 + 60 + 42.5 = 102.5 seconds.
    return fields[0] * 3600 + fields[1] * 60 + fields[2];
}

} // namespace

std::optional<std::int64_t> readTimeMilliseconds(std::string_view text) {
    const auto seconds = timeTextSeconds(text);
    if (!seconds) {
        return std::nullopt;
    }
    // 102.5 seconds gives 102500.
    const double milliseconds = std::round(*seconds * 1000);
    // Far beyond any real recording, and out of the range a 64-bit count can take safely.
    if (std::abs(milliseconds) > 1e15) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(milliseconds);
}

std::optional<std::int32_t> readTimeText(std::string_view text) {
    const auto seconds = timeTextSeconds(text);
    if (!seconds) {
        return std::nullopt;
    }
    const auto whole = roundToInteger(*seconds, std::numeric_limits<std::int32_t>::min(),
                                      std::numeric_limits<std::int32_t>::max());
    // When roundToInteger gives no value for these bounds, the text gives no time.
    if (!whole) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*whole);
}

} // namespace sonvark::engine
