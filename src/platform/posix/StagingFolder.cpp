#include "platform/StagingFolder.h"
#include "platform/DeleteFolderTree.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace sonvark::platform {

namespace {

enum class Found { Missing, OwnFolder, Other };

struct Inspection {
    Found found = Found::Other;
    mode_t mode = 0;
};

// Looks at the path without following a link. The folder is opened (as a bare path, which
// needs no permission on the folder itself) rather than merely looked up, so that what is
// checked and changed is the folder itself and not a name that could change in between.
Inspection inspect(const std::string& path, int* keepOpen = nullptr) {
    const int fd = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat st {};
        if (errno == ENOENT && ::lstat(path.c_str(), &st) != 0 && errno == ENOENT) {
            return {Found::Missing, 0};
        }
        return {Found::Other, 0}; // a link, a file, or something we may not even reach
    }
    struct stat st {};
    Inspection result;
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid()) {
        result = {Found::OwnFolder, st.st_mode};
    }
    if (keepOpen != nullptr && result.found == Found::OwnFolder) {
        *keepOpen = fd;
    } else {
        ::close(fd);
    }
    return result;
}

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The user's runtime folder when it is one that nobody else may enter or change.
std::optional<std::string> privateRuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || runtime[0] != '/') {
        return std::nullopt;
    }
    const std::string path = withoutTrailingSeparators(runtime);
    const Inspection seen = inspect(path);
    if (seen.found != Found::OwnFolder || (seen.mode & (S_IRWXG | S_IRWXO)) != 0) {
        return std::nullopt;
    }
    return path;
}

// A new folder that nobody else can have made or changed: mkdtemp makes it with mode 0700 and
// fails rather than take an existing name.
std::optional<std::string> freshPrivateFolder() {
    std::vector<std::string> places;
    if (auto runtime = privateRuntimeFolder()) {
        places.push_back(*runtime);
    }
    places.push_back(temporaryFolder());
    for (const std::string& place : places) {
        std::string pattern = joinPath(place, "sonvark-" + std::to_string(::getuid()) + "-XXXXXX");
        if (::mkdtemp(pattern.data()) != nullptr) {
            return pattern;
        }
    }
    return std::nullopt;
}

} // namespace

std::string defaultStagingFolder() {
    return joinPath(temporaryFolder(), "sonvark-" + std::to_string(::getuid()));
}

StagingState prepareStagingFolder(const std::string& requested) {
    const std::string path = withoutTrailingSeparators(requested);
    int fd = -1;
    Inspection seen = inspect(path, &fd);
    if (seen.found == Found::Missing) {
        if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) {
            return StagingState::CannotCreate;
        }
        // Whatever is there now, made by us or by someone quicker, is checked like any other.
        seen = inspect(path, &fd);
        if (seen.found == Found::Missing) {
            return StagingState::CannotCreate;
        }
    }
    if (seen.found != Found::OwnFolder) {
        return StagingState::Unsafe;
    }
    // Others must not read or change what is staged here. A folder that lets them may already
    // hold their files or links, so it is refused rather than quietly closed.
    if ((seen.mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::close(fd);
        return StagingState::Unsafe;
    }
    // Our own folder, closed to others, that we cannot use ourselves (a narrow umask when it
    // was made, or a chmod) is simply opened up for its owner.
    bool usable = true;
    if ((seen.mode & S_IRWXU) != S_IRWXU) {
        // fchmod does not take a path descriptor; its entry in /proc/self/fd reaches the very
        // same folder without resolving the name again.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        usable = ::chmod(self.c_str(), 0700) == 0;
    }
    ::close(fd);
    return usable ? StagingState::Ready : StagingState::CannotCreate;
}

StagingChoice chooseStagingFolder(const std::string& preferred) {
    const StagingState state = prepareStagingFolder(preferred);
    if (state == StagingState::Ready) {
        return {preferred, StagingOrigin::Preferred, state};
    }
    if (auto fresh = freshPrivateFolder()) {
        return {*fresh, StagingOrigin::Substitute, prepareStagingFolder(*fresh)};
    }
    return {preferred, StagingOrigin::Preferred, state};
}

bool isPrivateFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

void emptyStagingFolder(const std::string& requested, const std::function<void()>& afterEachEntry) {
    const std::string path = withoutTrailingSeparators(requested);
    if (inspect(path).found == Found::OwnFolder) {
        deleteFolderTree(path, afterEachEntry, TreeRoot::Kept);
    }
}

void clearStagingFolder(const std::string& requested, const std::function<void()>& afterEachEntry) {
    const std::string path = withoutTrailingSeparators(requested);
    if (inspect(path).found == Found::OwnFolder) {
        deleteFolderTree(path, afterEachEntry);
    }
}

} // namespace sonvark::platform
