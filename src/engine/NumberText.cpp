/*
 * Reads decimal numbers from text and rounds doubles to integers. A shared scanner measures how
 * much of the text is a number. parseNumber requires the whole trimmed text to be one;
 * leadingNumber takes whatever number starts the text and falls back to 0.
 */
#include "engine/NumberText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace sonvark::engine {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The length of the longest prefix of text that reads as a decimal number, 0 when none does.
size_t numberPrefixLength(std::string_view text) {
    size_t i = 0;
    // One optional sign is allowed. A lone "+" has no digits and so yields 0 below.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    // Digits before and after the point are counted together, so "5.", ".5" and "5" all read as
    // numbers and "." alone does not.
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0) {
        return 0;
    }
    // The exponent is taken only when digits follow it. "1e" and "1e+" therefore measure 1,
    // leaving the "e" outside the number.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        size_t exponentDigits = 0;
        while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            ++j;
            ++exponentDigits;
        }
        if (exponentDigits > 0) {
            i = j;
        }
    }
    return i;
}

double toDouble(std::string_view digits) {
    // strtod follows the C locale here: the program never changes LC_NUMERIC, so "." is the
    // decimal point.
    return std::strtod(std::string(digits).c_str(), nullptr);
}

} // namespace

std::optional<double> parseNumber(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) {
        ++start;
    }
    size_t end = text.size();
    while (end > start && isBlank(text[end - 1])) {
        --end;
    }
    const std::string_view core = text.substr(start, end - start);
    const size_t length = numberPrefixLength(core);
    // A trailing character refuses the text. "12abc" and "1e" give nothing here, while
    // leadingNumber reads them as 12 and 1. Hex such as "0x10" stops at the "x", so it is refused
    // here and read as 0 by leadingNumber.
    if (length == 0 || length != core.size()) {
        return std::nullopt;
    }
    const double value = toDouble(core);
    // strtod gives infinity on overflow, so "1e999" passes the scanner but is refused here.
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

double leadingNumber(std::string_view text) {
    size_t start = 0;
    while (start < text.size() && isBlank(text[start])) {
        ++start;
    }
    const std::string_view rest = text.substr(start);
    const size_t length = numberPrefixLength(rest);
    // No leading number, as in "", "abc" or "-", reads as 0. So does an overflowing one.
    if (length == 0) {
        return 0.0;
    }
    const double value = toDouble(rest.substr(0, length));
    return std::isfinite(value) ? value : 0.0;
}

double roundHalfEven(double value) {
    // Under the default rounding mode, nearbyint rounds halves to the even neighbour: 2.5 gives 2,
    // 3.5 gives 4, -0.5 gives -0.
    return std::nearbyint(value);
}

std::optional<std::int64_t> roundToInteger(double value, std::int64_t minimum,
                                           std::int64_t maximum) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = roundHalfEven(value);
    // The range is checked on the double before the cast, because casting a double outside int64's
    // range is undefined. NaN and infinity were refused above.
    if (rounded < static_cast<double>(minimum) || rounded > static_cast<double>(maximum)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace sonvark::engine
