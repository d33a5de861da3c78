#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::cli {

// How the names of a list file are separated.
enum class NameSeparator {
    LineEnd, // one name a line; a carriage return before the line end is not part of the name
    Nul,     // NUL bytes, as "find -print0" writes them: a name may hold line ends
};

// The names of a list of files and folders to convert, in their order. Empty entries (blank
// lines, two separators in a row) are no names and are left out; nothing else is changed, so
// spaces at either end stay part of a name.
std::vector<std::string> readNameList(std::istream& in, NameSeparator separator);

// Reads the list that --files-from names: "-" is the standard input, anything else a file.
// Nothing when the file cannot be opened or read; the caller says so.
std::optional<std::vector<std::string>>
loadNameList(const std::string& source, std::istream& standardInput, NameSeparator separator);

} // namespace sonvark::cli
