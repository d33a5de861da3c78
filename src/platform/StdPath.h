#pragma once

#include <filesystem>
#include <string>

// Sonvark's paths (UTF-8 text, or the file system's bytes on Linux) as std::filesystem paths and
// back. A narrow std::string given straight to std::filesystem means the ANSI code page on
// Windows, which loses every letter the code page lacks; on Linux the bytes go through as they
// are, names that are not UTF-8 included.
namespace sonvark::platform {

std::filesystem::path stdPath(const std::string& path);
std::string fromStdPath(const std::filesystem::path& path);

} // namespace sonvark::platform
