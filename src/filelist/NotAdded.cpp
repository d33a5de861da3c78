/*
 * Decides why a path cannot be queued, and folds a list of such paths into one message for the
 * window that shows at most kNamesShown paths and a count of the rest.
 */
#include "filelist/NotAdded.h"

#include "platform/FileSystem.h"

namespace sonvark::filelist {

namespace {

constexpr size_t kNamesShown = 20;

} // namespace

std::optional<NotAdded> whyNotQueueable(const std::string& path) {
    if (platform::isRegularFile(path)) {
        return std::nullopt;
    }
    return NotAdded{path, platform::pathExists(path) ? kNotARegularFile : kNoSuchFile};
}

std::string notAddedMessage(std::string_view heading, const std::vector<NotAdded>& paths) {
    std::string text(heading);
    for (size_t i = 0; i < paths.size() && i < kNamesShown; ++i) {
        text += "\n" + paths[i].path + ": " + paths[i].reason;
    }
    // With 25 paths, 20 lines are listed and the last line reads "... and 5 more."
    if (paths.size() > kNamesShown) {
        text += "\n... and " + std::to_string(paths.size() - kNamesShown) + " more.";
    }
    return text;
}

} // namespace sonvark::filelist
