#include "base/NumberText.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace sonvark {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// The length of the longest prefix of text that reads as a decimal number, 0 when none does.
size_t numberPrefixLength(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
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

// Whether a number that std::from_chars found out of range is too small rather than too large:
// its first significant digit, moved by the exponent, stands below the ones place. Only text that
// numberPrefixLength accepted reaches here.
bool isTooSmall(std::string_view digits) {
    const size_t e = digits.find_first_of("eE");
    const std::string_view mantissa = digits.substr(0, e);
    long exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view power = digits.substr(e + 1);
        const bool negative = !power.empty() && power.front() == '-';
        if (!power.empty() && (power.front() == '-' || power.front() == '+')) {
            power.remove_prefix(1);
        }
        const auto [end, error] =
            std::from_chars(power.data(), power.data() + power.size(), exponent);
        if (error == std::errc::result_out_of_range) {
            return negative;
        }
        exponent = negative ? -exponent : exponent;
    }
    const size_t point = std::min(mantissa.find('.'), mantissa.size());
    const size_t first = mantissa.find_first_of("123456789");
    if (first == std::string_view::npos) {
        return true; // all zeros
    }
    // The place of the first significant digit: 0 for the ones, 1 for the tens, -1 for tenths.
    const long place =
        first < point ? static_cast<long>(point - first) - 1 : -static_cast<long>(first - point);
    return place + exponent < 0;
}

// The value of text that numberPrefixLength accepted whole. "." is the decimal point whatever
// the locale: the window's toolkit sets the C library's locale from the environment, and under
// a German one strtod would stop at the "." of "3.5".
double toDouble(std::string_view digits) {
    std::string_view text = digits;
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1); // from_chars takes a minus sign only
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        // Too small a value reads as zero and too large a one as infinity, as strtod gave them.
        const bool negative = !text.empty() && text.front() == '-';
        const double magnitude = isTooSmall(text) ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    return error == std::errc() ? value : 0.0;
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
    if (length == 0 || length != core.size()) {
        return std::nullopt;
    }
    const double value = toDouble(core);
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
    if (length == 0) {
        return 0.0;
    }
    const double value = toDouble(rest.substr(0, length));
    return std::isfinite(value) ? value : 0.0;
}

double roundHalfEven(double value) {
    return std::nearbyint(value);
}

std::optional<std::int64_t> roundToInteger(double value, std::int64_t minimum,
                                           std::int64_t maximum) {
    if (!std::isfinite(value)) {
        return std::nullopt;
    }
    const double rounded = roundHalfEven(value);
    if (rounded < static_cast<double>(minimum) || rounded > static_cast<double>(maximum)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(rounded);
}

} // namespace sonvark
