#pragma once

#include <string>

namespace sonvark::cli {

// The text of --help. `setupFile` is where the stored settings are read from.
std::string helpText(const std::string& setupFile);

// The text of --version.
std::string versionText();

} // namespace sonvark::cli
