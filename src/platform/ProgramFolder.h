#pragma once

#include "platform/Result.h"

#include <string>

namespace sonvark::platform {

// The folder of the running executable, without a trailing separator. It holds the settings
// files, the sound and data/conv. Empty when the system cannot tell.
std::string programFolder();

// The output folder used when none has been chosen: "output" in the user's home folder.
std::string defaultOutputFolder();

// The user's folder for Sonvark's settings: "sonvark" in $XDG_CONFIG_HOME, or in ~/.config when
// that variable is unset, empty or not an absolute path (a relative one is to be ignored). On
// Windows it is "Sonvark" in %APPDATA%, or the program folder itself when a file named
// "portable" lies there (see win32/PortableFolder.h).
std::string configFolder();
std::string configFolderFor(const char* xdgConfigHome, const std::string& homeFolder);

// Makes the folder and every missing folder above it, each readable by this user alone, as
// settings folders are made. Works when the folder exists afterwards.
Done makeConfigFolder(const std::string& folder);

} // namespace sonvark::platform
