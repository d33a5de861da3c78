#include "engine/ProgressCaption.h"

#include <charconv>
#include <cstdlib>

namespace sonvark::engine {

namespace {

constexpr int kSignificantDigits = 15;

} // namespace

std::string plainDecimal(double value) {
    // The digits and the exponent of the value rounded to 15 significant digits; the plain
    // form is then laid out from them by hand, so that no exponent is ever written. to_chars
    // writes "." whatever the locale the window's toolkit has set.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value,
                                       std::chars_format::scientific, kSignificantDigits - 1);
    std::string text(buffer, written.ptr);
    const size_t e = text.find('e');
    if (e == std::string::npos) {
        return text; // inf or nan; not reached by the readers
    }
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::string sign;
    std::string digits;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] == '-') {
            sign = "-";
        } else if (text[i] >= '0' && text[i] <= '9') {
            digits += text[i];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    if (digits == "0") {
        return "0";
    }
    std::string plain;
    if (exponent < 0) {
        plain = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else if (static_cast<size_t>(exponent) + 1 >= digits.size()) {
        plain = digits + std::string(static_cast<size_t>(exponent) + 1 - digits.size(), '0');
    } else {
        plain = digits.substr(0, static_cast<size_t>(exponent) + 1) + "." +
                digits.substr(static_cast<size_t>(exponent) + 1);
    }
    return sign + plain;
}

std::string progressCaption(double percent) {
    return plainDecimal(percent).substr(0, 4) + "%";
}

} // namespace sonvark::engine
