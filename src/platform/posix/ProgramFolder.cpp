/*
 * Works out the folder the program lives in and the folders for its output and configuration. An
 * absolute XDG_CONFIG_HOME replaces ~/.config.
 */
#include "platform/ProgramFolder.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sonvark::platform {

std::string programFolder() {
    // /proc/self/exe names the executable even when it was started through a link or a
    // relative path, which argv[0] does not.
    std::vector<char> buffer(4096);
    for (;;) {
        // readlink adds no terminator and cuts long results silently, so a result that fills the
        // buffer may be cut; the buffer is then doubled and the read retried.
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return {};
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            const std::string executable(buffer.data(), static_cast<std::size_t>(length));
            const auto slash = executable.rfind('/');
            if (slash == std::string::npos) {
                return {};
            }
            // An executable at the root, such as "/prog", gives "/".
            return slash == 0 ? std::string("/") : executable.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string defaultOutputFolder() {
    return joinPath(homeFolder(), "output");
}

std::string configFolderFor(const char* xdgConfigHome, const std::string& homeFolder) {
    // A relative XDG_CONFIG_HOME is ignored.
    if (xdgConfigHome != nullptr && xdgConfigHome[0] == '/') {
        return joinPath(xdgConfigHome, "sonvark");
    }
    return joinPath(joinPath(homeFolder, ".config"), "sonvark");
}

std::string configFolder() {
    return configFolderFor(std::getenv("XDG_CONFIG_HOME"), homeFolder());
}

Done makeConfigFolder(const std::string& folder) {
    // Creates each level from the root down, with owner-only mode for levels it makes and existing
    // levels left as they are. For "/home/u/.config/sonvark" it tries "/home", "/home/u",
    // "/home/u/.config" and then the whole path.
    for (size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string level = folder.substr(0, slash);
        if (!level.empty() && ::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            return SystemError{errno};
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    // mkdir also reports EEXIST when a file holds a level's name, so this check catches a path
    // that exists but is not a folder.
    if (!isDirectory(folder)) {
        return SystemError{ENOTDIR};
    }
    return {};
}

} // namespace sonvark::platform
