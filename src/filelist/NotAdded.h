#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonvark::filelist {

// A path that did not join the file list, or a folder whose files the search could not look
// at, with the reason in the words the user reads.
struct NotAdded {
    std::string path;
    std::string reason;

    bool operator==(const NotAdded&) const = default;
};

inline constexpr const char* kNotARegularFile = "not a regular file";
inline constexpr const char* kNoSuchFile = "no such file";

// Why the path cannot be queued, or nothing when it names a regular file (links followed).
// Only the entry's status is asked, so a named pipe or a device is refused without blocking.
[[nodiscard]] std::optional<NotAdded> whyNotQueueable(const std::string& path);

// One message for the window: the heading, then one line per path with its reason. A long list
// is cut after the first names and says how many more there were, so the box still fits on the
// screen.
[[nodiscard]] std::string notAddedMessage(std::string_view heading,
                                          const std::vector<NotAdded>& paths);

} // namespace sonvark::filelist
