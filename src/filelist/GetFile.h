#pragma once

#include <string>

// Path helpers. Paths use "/" as their separator.
namespace sonvark::filelist {

// The text after the last "/": the whole path when it has none, empty when it ends with one.
std::string getFileName(const std::string& path);

// The file name without its folder and without its last extension. Empty when the name has no
// full stop, or when its only full stop is its first character.
std::string getBaseName(const std::string& path);

} // namespace sonvark::filelist
