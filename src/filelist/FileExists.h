#pragma once

#include "platform/CodePage.h"

#include <string>

namespace sonvark::filelist {

// True when the path's 8-bit form names an existing entry that is not a folder.
bool fileExists(const std::string& path, const platform::CodePage& codePage);

} // namespace sonvark::filelist
