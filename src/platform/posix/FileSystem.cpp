/*
 * Wraps POSIX calls into the platform's file operations: stat-based queries, whole-file copy and
 * replace, bounded reads, folder listings, and the home and temporary folders. Failures come back
 * as SystemError carrying errno rather than as exceptions. Writes that replace a file first go to
 * a mkostemp name in the target's own folder, found by folderOf. They are renamed over the target
 * only once complete. A descriptor wrapper closes sources and targets on every early return. Reads
 * open with O_NONBLOCK and fstat the descriptor, so only regular files are read.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sonvark::platform {

namespace {

// Closes a descriptor when it goes out of scope.
class FileDescriptor {
public:
    // Takes ownership of fd; a negative value means no descriptor, which both the destructor and
    // valid() honour.
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // Copying is forbidden so that two wrappers never close the same descriptor.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded: on some file systems a failed write
    // is only reported here.
    bool close() {
        const int fd = fd_;
        // The field is cleared before closing, so the destructor never closes the number a second
        // time, even when this close fails.
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// Loops because write may store fewer bytes than asked, and each pass advances past what was
// written. An interrupted call is retried; any other error returns false with errno left set for
// the caller.
bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// Copies from the current offset of from until read returns 0, through a 64 KiB buffer. It returns
// false on the first read or write error and leaves errno set.
bool copyContent(int from, int to) {
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (got == 0) {
            return true;
        }
        if (!writeAll(to, buffer.data(), static_cast<std::size_t>(got))) {
            return false;
        }
    }
}

// Gives the folder part of a path, used to place temporary files beside a target: "a/b.txt" gives
// "a", "/b.txt" gives "/", and "b.txt" gives ".".
std::string folderOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    if (slash == 0) {
        return "/";
    }
    return path.substr(0, slash);
}

// A lone "/" is kept: "/home/u//" becomes "/home/u", while "/" stays "/".
std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

} // namespace

// stat follows links, so in the checks below a link to a missing target counts as absent and a
// link to a folder counts as a folder.
bool pathExists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
}

bool isDirectory(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// True for anything that exists and is not a folder, including devices, pipes and sockets, unlike
// isRegularFile.
bool isExistingNonFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Device and inode number together identify a file, so two paths that reach the same file through
// links give equal identities.
Result<FileIdentity> fileIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return SystemError{errno};
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

// Creating an entry needs both write and search permission on the folder; access checks them
// against the real user id.
bool canWriteInto(const std::string& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

// A folder is refused with EISDIR; any other non-regular file reports whatever st_size holds.
Result<std::uint64_t> fileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return SystemError{errno};
    }
    if (S_ISDIR(st.st_mode)) {
        return SystemError{EISDIR};
    }
    return static_cast<std::uint64_t>(st.st_size);
}

Done createFolder(const std::string& path) {
    // The 0777 mode is narrowed by the process umask, and an existing path fails with EEXIST.
    if (::mkdir(path.c_str(), 0777) != 0) {
        return SystemError{errno};
    }
    return {};
}

Done deleteFile(const std::string& path) {
    struct stat st {};
    // lstat rather than stat: a link is itself unlinked, even a link to a folder, and its target
    // is left alone.
    if (::lstat(path.c_str(), &st) != 0) {
        return SystemError{errno};
    }
    if (S_ISDIR(st.st_mode)) {
        return SystemError{EISDIR};
    }
    if (::unlink(path.c_str()) != 0) {
        return SystemError{errno};
    }
    return {};
}

Done copyFileReplace(const std::string& from, const std::string& to) {
    // O_NONBLOCK keeps the open itself from waiting on a FIFO that has no writer. It is cleared
    // again below once the source is known to be a regular file.
    FileDescriptor source(::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!source.valid()) {
        return SystemError{errno};
    }
    struct stat st {};
    // Only a regular file has an end to copy up to; a pipe or a device could block forever.
    if (::fstat(source.get(), &st) != 0) {
        return SystemError{errno};
    }
    if (!S_ISREG(st.st_mode)) {
        return SystemError{S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    }
    const int flags = ::fcntl(source.get(), F_GETFL);
    if (flags < 0 || ::fcntl(source.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) {
        return SystemError{errno};
    }

    // The copy is written under a temporary name beside the target and renamed over it only
    // when complete, so a failed copy never leaves a partial file under the target's name and
    // an existing target stays as it was.
    std::string temporary = folderOf(to) + "/.sonvark-copy-XXXXXX";
    // mkostemp rewrites the XXXXXX in place and creates the file exclusively with owner-only
    // permissions, so temporary holds the real name afterwards.
    FileDescriptor target(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!target.valid()) {
        return SystemError{errno};
    }
    // The order matters: only the source's permission bits are copied, with no set-id or sticky
    // bits, and this happens before close. close is checked because a deferred write error may
    // show up only there. The first failure skips the remaining steps.
    const bool written = copyContent(source.get(), target.get()) &&
                         ::fchmod(target.get(), st.st_mode & 0777) == 0 && target.close();
    if (!written || ::rename(temporary.c_str(), to.c_str()) != 0) {
        // errno is saved before unlink, which may overwrite it.
        const int error = errno;
        ::unlink(temporary.c_str());
        return SystemError{error};
    }
    return {};
}

// Uses the same write-then-rename scheme as copyFileReplace, with an fsync before close so the new
// bytes are flushed before the rename makes them visible under path. The first error among write,
// fsync, close and rename is the one reported.
Done replaceFileContents(const std::string& path, std::string_view bytes) {
    std::string temporary = folderOf(path) + "/.sonvark-settings-XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return SystemError{errno};
    }
    // mkostemp makes the file readable by its owner alone; a settings file is an ordinary file.
    ::fchmod(fd, 0644);
    int error = 0;
    if (!writeAll(fd, bytes.data(), bytes.size()) || ::fsync(fd) != 0) {
        error = errno;
    }
    // close runs even after a failed write so the descriptor is not leaked. Its own error counts
    // only when nothing failed earlier.
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return SystemError{error};
    }
    return {};
}

// Returns at most maxBytes from the start of a regular file. A shorter file yields only what it
// holds, and a maxBytes of 0 yields an empty string without reading.
Result<std::string> readFileStart(const std::string& path, std::size_t maxBytes) {
    // Opened without blocking, so that a named pipe at the path cannot hold the caller; only a
    // regular file is read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) {
        return SystemError{errno};
    }
    struct stat st {};
    if (::fstat(file.get(), &st) != 0) {
        return SystemError{errno};
    }
    if (!S_ISREG(st.st_mode)) {
        return SystemError{S_ISDIR(st.st_mode) ? EISDIR : EINVAL};
    }
    // The buffer is sized up front and trimmed to the bytes read, so a 100-byte file read with
    // maxBytes 4096 returns 100 bytes.
    std::string text(maxBytes, '\0');
    std::size_t have = 0;
    while (have < maxBytes) {
        const ssize_t got = ::read(file.get(), text.data() + have, maxBytes - have);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return SystemError{errno};
        }
        if (got == 0) {
            break;
        }
        have += static_cast<std::size_t>(got);
    }
    text.resize(have);
    return text;
}

// Lists every entry except "." and "..", in readdir order. An error on opening leaves entries
// empty, while an error partway keeps the entries read so far alongside the error. Entries are
// examined with fstatat relative to the folder descriptor, so their names are never resolved
// through the path again.
FolderListing listFolder(const std::string& path) {
    FolderListing listing;
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        listing.error = SystemError{errno};
        return listing;
    }
    // On success fdopendir takes over fd and closedir below closes it; only this failure path
    // closes it by hand.
    DIR* folder = ::fdopendir(fd);
    if (folder == nullptr) {
        listing.error = SystemError{errno};
        ::close(fd);
        return listing;
    }

    for (;;) {
        // readdir tells the end of the listing from a failure only through errno.
        errno = 0;
        const dirent* item = ::readdir(folder);
        if (item == nullptr) {
            if (errno != 0) {
                listing.error = SystemError{errno};
            }
            break;
        }
        const std::string name = item->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        // Starts as Other with both flags false. An entry whose fstatat fails, for example one
        // removed after readdir, keeps these values but is still listed.
        FolderEntry entry{name, EntryKind::Other, false, false, {}};
        struct stat own {};
        if (::fstatat(fd, item->d_name, &own, AT_SYMLINK_NOFOLLOW) == 0) {
            entry.identity = {static_cast<std::uint64_t>(own.st_dev),
                              static_cast<std::uint64_t>(own.st_ino)};
            // For a link, the flags describe its target through a second fstatat that follows the
            // link, and a dangling link gets both flags false.
            if (S_ISLNK(own.st_mode)) {
                entry.kind = EntryKind::Link;
                struct stat target {};
                const bool resolves = ::fstatat(fd, item->d_name, &target, 0) == 0;
                entry.isFolderOrLinkToFolder = resolves && S_ISDIR(target.st_mode);
                entry.isRegularFileOrLinkToOne = resolves && S_ISREG(target.st_mode);
            } else if (S_ISDIR(own.st_mode)) {
                entry.kind = EntryKind::Folder;
                entry.isFolderOrLinkToFolder = true;
            } else if (S_ISREG(own.st_mode)) {
                entry.kind = EntryKind::File;
                entry.isRegularFileOrLinkToOne = true;
            }
        }
        listing.entries.push_back(std::move(entry));
    }
    ::closedir(folder);
    return listing;
}

// Like fileIdentity, but anything that is not a folder, after links are followed, is refused with
// ENOTDIR.
Result<FileIdentity> folderIdentity(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return SystemError{errno};
    }
    if (!S_ISDIR(st.st_mode)) {
        return SystemError{ENOTDIR};
    }
    return FileIdentity{static_cast<std::uint64_t>(st.st_dev),
                        static_cast<std::uint64_t>(st.st_ino)};
}

std::string systemErrorText(int error) {
    return std::strerror(error);
}

// Adds a separator only when one is needed: ("a", "b") gives "a/b", ("a/", "b") gives "a/b", and
// ("", "b") gives "b".
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/') {
        return folder + name;
    }
    return folder + "/" + name;
}

// HOME is used when set and non-empty, otherwise the password entry of the real user, and "/" when
// both fail. Trailing separators are dropped so that joinPath gives clean results.
std::string homeFolder() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
        return withoutTrailingSeparators(home);
    }
    // The 16384 bytes hold the strings of the passwd entry. A larger entry makes getpwuid_r fail,
    // and the function then falls back to "/".
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && found->pw_dir[0] != '\0') {
        return withoutTrailingSeparators(found->pw_dir);
    }
    return "/";
}

// TMPDIR is used only when it is absolute and names an existing folder, with links followed;
// otherwise the result is "/tmp".
std::string temporaryFolder() {
    if (const char* tmp = std::getenv("TMPDIR");
        tmp != nullptr && tmp[0] == '/' && isDirectory(tmp)) {
        return withoutTrailingSeparators(tmp);
    }
    return "/tmp";
}

} // namespace sonvark::platform
