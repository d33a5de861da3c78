#pragma once

#include <string>

// The system's process list, limited to the processes of the current user: Sonvark never
// watches or ends anybody else's programs.
//
// A process's image name is the file name it was started through, without its folder; a
// converter started through the link data/conv is named "conv". Names are compared whole and
// without regard to letter case. Zombies (ended but not yet reaped) do not count.
namespace sonvark::platform {

// Whether a live process of the current user has this image name.
bool isProcessRunning(const std::string& imageName);

// Ends every live process of the current user that has this image name, never the calling
// process itself. Processes that cannot be ended are skipped; nothing is reported, and the call
// does not wait for the processes to disappear.
void killProcessByName(const std::string& imageName);

} // namespace sonvark::platform
