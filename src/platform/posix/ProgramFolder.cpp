#include "platform/ProgramFolder.h"
#include "platform/FileSystem.h"

#include <unistd.h>
#include <vector>

namespace sonvark::platform {

std::string programFolder() {
    // /proc/self/exe names the executable even when it was started through a link or a
    // relative path, which argv[0] does not.
    std::vector<char> buffer(4096);
    for (;;) {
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
            return slash == 0 ? std::string("/") : executable.substr(0, slash);
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string defaultOutputFolder() {
    return joinPath(homeFolder(), "output");
}

} // namespace sonvark::platform
