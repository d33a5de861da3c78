#include "platform/DeleteFolderTree.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sonvark::platform {

namespace {

// Deep enough for any real tree, shallow enough that the open descriptors of the folders on
// the way down stay far below the process's limit.
constexpr int kMaxDepth = 256;

constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Makes sure the owner may list, enter and change the folder behind `fd`.
void makeOwnerAccessible(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (st.st_mode & S_IRWXU) != S_IRWXU) {
        ::fchmod(fd, (st.st_mode & 07777) | S_IRWXU);
    }
}

// Opens the folder `name` below `parentFd` for removing its contents. O_NOFOLLOW together with
// O_DIRECTORY refuses a link, so a link swapped in at the last moment is never entered. A
// folder without read permission is first reached as a bare path, given permissions through
// that descriptor, and opened again.
int openFolderForRemoval(int parentFd, const char* name) {
    int fd = ::openat(parentFd, name, kFolderFlags);
    if (fd < 0 && errno == EACCES) {
        const int pathFd = ::openat(parentFd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (pathFd < 0) {
            return -1;
        }
        struct stat st {};
        if (::fstat(pathFd, &st) == 0) {
            // fchmod does not take a path descriptor; its entry in /proc/self/fd reaches the
            // very same folder without resolving the name again.
            const std::string self = "/proc/self/fd/" + std::to_string(pathFd);
            ::chmod(self.c_str(), (st.st_mode & 07777) | S_IRWXU);
        }
        ::close(pathFd);
        fd = ::openat(parentFd, name, kFolderFlags);
    }
    if (fd >= 0) {
        makeOwnerAccessible(fd);
    }
    return fd;
}

// The names in the folder, read once. Deleting while reading could make the reading skip or
// repeat entries, and reading again after each subfolder could go on forever when one of them
// cannot be deleted.
std::vector<std::string> namesIn(int folderFd) {
    std::vector<std::string> names;
    const int readFd = ::dup(folderFd);
    if (readFd < 0) {
        return names;
    }
    DIR* folder = ::fdopendir(readFd);
    if (folder == nullptr) {
        ::close(readFd);
        return names;
    }
    while (const dirent* item = ::readdir(folder)) {
        const std::string name = item->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(folder);
    return names;
}

void deleteContents(int folderFd, dev_t device, int depth,
                    const std::function<void()>& afterEachEntry) {
    for (const std::string& name : namesIn(folderFd)) {
        struct stat st {};
        if (::fstatat(folderFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                // On POSIX a read-only file goes with a writable folder; links go themselves.
                ::unlinkat(folderFd, name.c_str(), 0);
            } else {
                // Another file system mounted here is not ours to empty.
                if (st.st_dev == device && depth < kMaxDepth) {
                    const int childFd = openFolderForRemoval(folderFd, name.c_str());
                    if (childFd >= 0) {
                        deleteContents(childFd, device, depth + 1, afterEachEntry);
                        ::close(childFd);
                    }
                }
                ::unlinkat(folderFd, name.c_str(), AT_REMOVEDIR);
            }
        }
        if (afterEachEntry) {
            afterEachEntry();
        }
    }
}

} // namespace

void deleteFolderTree(const std::string& path, const std::function<void()>& afterEachEntry,
                      TreeRoot root) {
    // A trailing separator would make the system resolve a link at the path, so it goes.
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    // Emptying the root is never what a caller means; refusing it guards against a path that
    // came out empty by mistake.
    if (folder.empty() || folder == "/") {
        return;
    }

    const int fd = openFolderForRemoval(AT_FDCWD, folder.c_str());
    if (fd < 0) {
        return; // missing, not a folder, or a link: nothing is touched
    }
    struct stat st {};
    if (::fstat(fd, &st) == 0) {
        deleteContents(fd, st.st_dev, 1, afterEachEntry);
    }
    ::close(fd);
    if (root == TreeRoot::Kept) {
        return;
    }
    // Removing a folder never follows a link at the path, so this is safe even if the folder
    // was replaced meanwhile.
    ::unlinkat(AT_FDCWD, folder.c_str(), AT_REMOVEDIR);
}

} // namespace sonvark::platform
