#pragma once

#include <string>

namespace sonvark::engine {

// The percentage under the bar: the number written as a plain decimal with up to 15
// significant digits and no trailing zeros, cut to its first four characters, then "%".
// 45.678 gives "45.6%", 5 gives "5%", 5.12 gives "5.12%", 0 gives "0%".
std::string progressCaption(double percent);

// The number with up to 15 significant digits, "." as decimal point, no trailing zeros and
// never in exponent form (0.00001 stays "0.00001").
std::string plainDecimal(double value);

} // namespace sonvark::engine
