#pragma once

#include "platform/Result.h"

#include <string>

namespace sonvark::platform {

// Whether a name that starts with a dot keeps a file out of the system's listings. On POSIX it
// does; on Windows only the hidden attribute hides a file, and a file that carries it cannot be
// made anew under its name by a program that replaces files (as the converter does), so files
// that must not be seen go into a hidden folder there instead.
[[nodiscard]] bool leadingDotHidesNames();

// Makes one folder level that the system's listings leave out: with the hidden attribute on
// Windows; on POSIX as createFolder makes it, its dot-name hiding it. Fails as createFolder does
// (when it exists already or its parent is missing).
Done createHiddenFolder(const std::string& path);

// Removes a folder that is empty; one that holds anything, or a link, stays and is an error.
Done removeEmptyFolder(const std::string& path);

} // namespace sonvark::platform
