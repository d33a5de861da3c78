#pragma once

#include <string>

namespace sonvark::platform::win32 {

// The name of the file whose presence beside the program makes a copy portable.
inline constexpr const char* kPortableMarker = "portable";

// The folder the Windows program keeps its settings in. A copy whose folder holds the portable
// marker keeps them beside itself, so that a copy carried from machine to machine takes its
// settings along and leaves none behind; every other copy uses "Sonvark" in the user's roaming
// application data folder (appData, or the profile's AppData/Roaming when that is unset or
// empty). An unknown program folder cannot hold the marker.
std::string settingsFolderFor(const std::string& programFolder, bool markerBesideProgram,
                              const char* appData, const std::string& homeFolder);

} // namespace sonvark::platform::win32
