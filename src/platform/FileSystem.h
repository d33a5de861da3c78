#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Files and folders. On POSIX a path is the file system's own bytes (usually, but not always,
// UTF-8) with "/" as separator; nothing here changes a byte of it.
namespace sonvark::platform {

// True when something of that name exists (file, folder, or a link that resolves).
[[nodiscard]] bool pathExists(const std::string& path);

// True when the path names a folder (links are followed, as the system's own test does).
[[nodiscard]] bool isDirectory(const std::string& path);

// True when the path names an existing entry that is not a folder.
[[nodiscard]] bool isExistingNonFolder(const std::string& path);

// True when the path names a regular file, links followed. Only the entry's status is asked:
// the file is never opened, so a named pipe or a device cannot block the caller.
[[nodiscard]] bool isRegularFile(const std::string& path);

// What tells one file from another whatever name it is reached by: its device and inode,
// links followed. Two names of one file (a link, a hard link) have the same identity.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    auto operator<=>(const FileIdentity&) const = default;
};

// The identity of an existing file, or why it could not be had (ENOENT: the path names nothing).
Result<FileIdentity> fileIdentity(const std::string& path);

// Whether this user may make files in the folder.
[[nodiscard]] bool canWriteInto(const std::string& folder);

// Creates one folder level. Fails when it exists already (EEXIST) or its parent is missing.
Done createFolder(const std::string& path);

// Removes a file or a link (never what a link points to). Fails when nothing was removed; a
// folder is refused with EISDIR.
Done deleteFile(const std::string& path);

// The size in bytes of an existing file that is not a folder (links are followed); a folder
// fails with EISDIR.
Result<std::uint64_t> fileSize(const std::string& path);

// Copies a file byte for byte, replacing the target. A failed copy leaves no partial target
// behind. Only regular files are copied; a folder, a device or a named pipe as source fails.
Done copyFileReplace(const std::string& from, const std::string& to);

// Replaces the file with the given bytes. The bytes go to a temporary file in the same folder
// first, which then takes the file's name in one step, so a write that fails half-way (a full
// disk, a read-only folder) leaves the earlier file exactly as it was and no partial file
// behind. The new file is an ordinary one, readable by others as the system allows.
Done replaceFileContents(const std::string& path, std::string_view bytes);

// At most the first maxBytes bytes of a regular file (links are followed); a folder or a device
// fails without being read.
Result<std::string> readFileStart(const std::string& path, std::size_t maxBytes);

enum class EntryKind { File, Folder, Link, Other };

struct FolderEntry {
    std::string name;
    EntryKind kind; // what the entry itself is; a link is reported as Link, never followed
    bool isFolderOrLinkToFolder = false;
    bool isRegularFileOrLinkToOne = false;
    FileIdentity identity; // of the entry itself (for a link: of the link, not its target)
};

// The entries of a folder in the order the file system yields them, without "." and "..".
// `error` tells why the folder could not be opened (no entries) or not read to its end (the
// entries read before the failure); nothing when the listing is whole. A listing is not a plain
// Result because a partial one is still worth having.
struct [[nodiscard]] FolderListing {
    std::vector<FolderEntry> entries;
    std::optional<SystemError> error;

    [[nodiscard]] bool complete() const { return !error.has_value(); }
};

FolderListing listFolder(const std::string& path);

// The identity of the folder a path names, links followed; a path that names something else
// fails with ENOTDIR.
Result<FileIdentity> folderIdentity(const std::string& path);

// The system's text for an error number, such as "Permission denied".
std::string systemErrorText(int error);

// The folder part of a path joined with a name.
std::string joinPath(const std::string& folder, const std::string& name);

// The user's home folder.
std::string homeFolder();

// The system's folder for temporary files ($TMPDIR, else /tmp).
std::string temporaryFolder();

} // namespace sonvark::platform
