#pragma once

#include <string>

// Path helpers. Paths use "/" as their separator.
namespace sonvark {

// The text after the last "/": the whole path when it has none, empty when it ends with one.
std::string getFileName(const std::string& path);

// The file name without its folder and without its last extension. A name without a full stop,
// or whose only full stop is its first character (".profile"), is its own base name: pieces of
// "interview" must be "interview00000.mp3", never "00000.mp3" shared with every other such file.
std::string getBaseName(const std::string& path);

} // namespace sonvark
