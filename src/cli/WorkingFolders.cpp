#include "cli/WorkingFolders.h"

#include "platform/FileSystem.h"
#include "platform/ProcessList.h"
#include "platform/StagingFolder.h"

#include <chrono>
#include <thread>

namespace sonvark::cli {

namespace {

// An ended converter is gone within moments; the bound only keeps a process that cannot be
// ended from holding the tool forever.
constexpr auto kEndingDeadline = std::chrono::seconds(5);
constexpr auto kEndingPause = std::chrono::milliseconds(10);

bool isDigits(const std::string& text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

} // namespace

std::string WorkingFolders::folderOf(pid_t pid) const {
    return stem + std::to_string(pid);
}

std::string WorkingFolders::converterLinkName(pid_t pid) {
    return "svcli" + std::to_string(pid);
}

void WorkingFolders::removeLeftBehind() const {
    const size_t slash = stem.rfind('/');
    if (slash == std::string::npos) {
        return;
    }
    const std::string parent = slash == 0 ? "/" : stem.substr(0, slash);
    const std::string prefix = stem.substr(slash + 1);
    const platform::FolderListing listing = platform::listFolder(parent);
    const pid_t self = platform::currentProcessId();
    // Without its own name the tool cannot tell its other runs from anything else, so it
    // removes nothing rather than the folder of a run that still goes on.
    const auto toolName = platform::processImageName(self);
    if (!toolName) {
        return;
    }
    for (const platform::FolderEntry& entry : listing.entries) {
        if (entry.kind != platform::EntryKind::Folder || !entry.name.starts_with(prefix) ||
            !isDigits(entry.name.substr(prefix.size())) || entry.name.size() - prefix.size() > 9) {
            continue;
        }
        const auto pid = static_cast<pid_t>(std::stol(entry.name.substr(prefix.size())));
        if (pid != self && platform::processImageName(pid) == toolName) {
            continue; // a run that is still going on
        }
        const std::string folder = platform::joinPath(parent, entry.name);
        // The tool makes its folders private; a folder of the name that others may use is
        // somebody else's doing and is left as it is.
        if (!platform::isPrivateFolder(folder)) {
            continue;
        }
        endConvertersAndWait(platform::joinPath(folder, converterLinkName(pid)));
        platform::clearStagingFolder(folder);
    }
}

void endConvertersAndWait(const std::string& programPath) {
    platform::killProgram(programPath);
    const auto deadline = std::chrono::steady_clock::now() + kEndingDeadline;
    while (platform::isProgramRunning(programPath) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kEndingPause);
    }
}

} // namespace sonvark::cli
