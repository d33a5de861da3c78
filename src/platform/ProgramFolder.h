#pragma once

#include <string>

namespace sonvark::platform {

// The folder of the running executable, without a trailing separator. It holds the settings
// files, the sound and data/conv. Empty when the system cannot tell.
std::string programFolder();

// The output folder used when none has been chosen: "output" in the user's home folder.
std::string defaultOutputFolder();

} // namespace sonvark::platform
