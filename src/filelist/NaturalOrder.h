#pragma once

#include <string_view>

namespace sonvark::filelist {

// Whether name a comes before name b in the order a person sorts an album by: a run of digits
// counts as its number ("Track 2" before "Track 10"), and letters are compared without their
// case ("apple" before "Banana"). Names that are the same under these rules ("Track 02" and
// "Track 2", "a" and "A") are put in the order of their bytes, so that the order is the same
// on every listing of the folder. Names are bytes; only ASCII letters and digits have a meaning
// here, every other byte counts as itself.
[[nodiscard]] bool naturalLess(std::string_view a, std::string_view b);

} // namespace sonvark::filelist
