#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// Numbers typed by users or stored in text files.
namespace sonvark {

// The whole text as a decimal number ("." as decimal point, optional sign and exponent, blanks
// around it allowed). Nothing when the text is not a number.
std::optional<double> parseNumber(std::string_view text);

// The number at the start of the text, leading blanks skipped; 0 when the text does not begin
// with a number. "59.5 s" gives 59.5, "-5" gives -5, "abc" gives 0.
double leadingNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour (2.5 gives 2, 3.5 gives 4).
double roundHalfEven(double value);

// The rounded value when it fits a signed integer of that width; nothing otherwise.
std::optional<std::int64_t> roundToInteger(double value, std::int64_t minimum,
                                           std::int64_t maximum);

} // namespace sonvark
