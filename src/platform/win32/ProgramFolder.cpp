/*
 * Locates the Windows program's folders: the running executable's folder, an output folder under
 * the home folder, and the settings folder. The settings folder is the program folder when a
 * regular file named by kPortableMarker sits in it, and otherwise Sonvark under %APPDATA% or the
 * profile's AppData/Roaming; makeConfigFolder then creates it level by level.
 */
#include "platform/ProgramFolder.h"
#include "platform/FileSystem.h"
#include "platform/win32/PortableFolder.h"
#include "platform/win32/WideText.h"

#include <cstdlib>
#include <windows.h>

namespace sonvark::platform {

std::string programFolder() {
    std::wstring buffer(MAX_PATH, L'\0');
    // GetModuleFileNameW truncates to fit and then returns the buffer's size, so only a length
    // below the size means the whole path was read; otherwise the buffer doubles (260, 520, 1040
    // characters) and the call repeats.
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) {
            return {};
        }
        if (length < buffer.size()) {
            buffer.resize(length);
            const std::string executable = win32::sonvarkPath(buffer);
            const auto slash = executable.rfind('/');
            if (slash == std::string::npos) {
                return {};
            }
            // A drive's root keeps its separator ("C:/"), as "/" does on Linux.
            return slash == 2 && executable[1] == ':' ? executable.substr(0, 3)
                                                      : executable.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string defaultOutputFolder() {
    return joinPath(homeFolder(), "output");
}

std::string configFolderFor(const char* xdgConfigHome, const std::string& homeFolder) {
    if (xdgConfigHome != nullptr && xdgConfigHome[0] != '\0') {
        return joinPath(xdgConfigHome, "Sonvark");
    }
    return joinPath(joinPath(homeFolder, "AppData/Roaming"), "Sonvark");
}

namespace win32 {

std::string settingsFolderFor(const std::string& programFolder, bool markerBesideProgram,
                              const char* appData, const std::string& homeFolder) {
    if (markerBesideProgram && !programFolder.empty()) {
        return programFolder;
    }
    return configFolderFor(appData, homeFolder);
}

} // namespace win32

// The user's roaming application data folder (%APPDATA%) takes the place of XDG_CONFIG_HOME,
// unless the program folder holds the portable marker.
std::string configFolder() {
    const std::string program = programFolder();
    const bool portable =
        !program.empty() && isRegularFile(joinPath(program, win32::kPortableMarker));
    std::wstring value(MAX_PATH, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(L"APPDATA", value.data(), static_cast<DWORD>(value.size()));
    // A longer APPDATA makes the call return the size it needs, which is at least the buffer's, so
    // such a value is treated as unset and the profile's folder is used instead.
    if (length > 0 && length < value.size()) {
        value.resize(length);
        return win32::settingsFolderFor(program, portable, win32::sonvarkPath(value).c_str(),
                                        homeFolder());
    }
    return win32::settingsFolderFor(program, portable, nullptr, homeFolder());
}

// Each missing level is made with the rights it inherits: below the user's profile they are the
// user's alone already.
Done makeConfigFolder(const std::string& folder) {
    // Walks the path one separator at a time, so "C:/Users/a/Sonvark" gives "C:", "C:/Users",
    // "C:/Users/a" and then the whole path; empty levels, drive letters, separator-only levels and
    // levels of two characters or fewer are never created.
    for (size_t at = folder.find_first_of("/\\", 0);; at = folder.find_first_of("/\\", at + 1)) {
        const std::string level = folder.substr(0, at);
        const bool driveOrShare = level.empty() || level.back() == ':' || level.size() <= 2 ||
                                  level.find_first_not_of("/\\") == std::string::npos;
        if (!driveOrShare && !isDirectory(level)) {
            // A failed create is let pass when the folder exists afterwards, as when another
            // process made it in between.
            if (auto made = createFolder(level); !made && !isDirectory(level)) {
                return made;
            }
        }
        if (at == std::string::npos) {
            break;
        }
    }
    if (!isDirectory(folder)) {
        return SystemError{ERROR_DIRECTORY};
    }
    return {};
}

} // namespace sonvark::platform
