#pragma once

#include "filelist/NotAdded.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonvark::filelist {

// What a folder search left out: each folder that could not be listed (with the system's
// reason), each folder on another file system, which the search does not enter, and each entry
// that is neither a folder nor a regular file (a named pipe, a device, a link to one, a link
// that leads nowhere). A search whose report is empty has found every file of the tree.
struct [[nodiscard]] SearchReport {
    std::vector<NotAdded> skippedFolders;
    std::vector<NotAdded> notRegularFiles;

    bool empty() const { return skippedFolders.empty() && notRegularFiles.empty(); }
};

// A search of a tree for its regular files, one folder at a time, so that a front end can let
// its window answer between two folders. The full path of every regular file below the root
// is appended to the found list: first the files of the folder itself in natural name order
// (see naturalLess), then the tree of each subfolder in turn in that order, depth first. Every
// subfolder is searched, however many there are. Links to folders are not followed and a folder met
// again below itself is not entered, so a loop cannot keep the search going; a link to a regular
// file counts as a file. Named pipes, devices and sockets, and links to them, are left out and
// reported: reading one could block or never end. Nothing is opened but folders. Paths are
// kept as the bytes the file system gave.
class FileSearch {
public:
    explicit FileSearch(const std::string& root);

    // Lists the next folder of the tree into found. False once every folder has been listed.
    bool step(std::vector<std::string>& found);

    bool done() const { return pending_.empty(); }

    // What the search left out so far.
    SearchReport takeReport() { return std::move(report_); }

private:
    // A folder still to be listed, with the chain of folders from the root down to its parent,
    // by which a folder that is its own ancestor (a bind mount of a parent) is recognised.
    struct Pending {
        std::string path;
        std::optional<platform::FileIdentity> identity; // nothing for the root
        std::vector<platform::FileIdentity> chain;
    };

    void list(const Pending& folder, std::vector<platform::FileIdentity> chain,
              std::vector<std::string>& found);

    std::vector<Pending> pending_; // the next folder is at the back
    SearchReport report_;
    std::uint64_t device_ = 0;
    bool deviceKnown_ = false;
};

// The whole search at once, for callers that have no window to keep answering.
SearchReport searchFiles(const std::string& folder, std::vector<std::string>& list);

// The text up to its last character that is not NUL; empty if there is none. Only the NULs
// that pad a fixed-size name buffer go: blanks belong to the name.
std::string trimNulls(std::string_view text);

inline constexpr const char* kOtherFileSystem = "on another file system, not searched";

} // namespace sonvark::filelist
