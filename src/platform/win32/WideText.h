#pragma once

#include <string>
#include <string_view>

// Texts and paths between Sonvark and the wide (UTF-16) Win32 functions. Inside Sonvark a path
// is UTF-8 with "/" as its separator, as on Linux, so that the layers above never look for two
// separators; the system sees "\" and, for an absolute path, the "\\?\" prefix that lifts the
// MAX_PATH limit.
namespace sonvark::platform::win32 {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);

// The path as the wide file functions take it: whole ("." and ".." resolved), with "\"
// separators and the long-path prefix ("\\?\C:\..." or "\\?\UNC\server\share\...").
std::wstring systemPath(std::string_view path);

// The path without the long-path prefix, for the functions that do not take it
// (CreateProcessW's program, the process list's image names).
std::wstring plainSystemPath(std::string_view path);

// A path the system gave, in Sonvark's form: no long-path prefix, "/" separators.
std::string sonvarkPath(std::wstring_view path);

// A path as a Windows user reads it in a window: wide, with the system's "\" separators.
std::wstring shownPath(std::string_view path);

// Whether two system paths name the same place, letters compared as the file system does
// (case ignored).
bool samePath(std::wstring_view a, std::wstring_view b);

} // namespace sonvark::platform::win32
