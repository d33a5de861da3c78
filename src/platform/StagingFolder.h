#pragma once

#include <functional>
#include <string>

// The staging folder holds Sonvark's working files (decoded input, staged copies). It belongs
// to Sonvark and the current user alone, because start-up deletes it with everything in it.
namespace sonvark::platform {

// <temporary folder>/sonvark-<user id>.
std::string defaultStagingFolder();

enum class [[nodiscard]] StagingState{
    Ready,       // a real folder, owned by the user, closed to everybody else
    Unsafe,      // something else is there: a link, a file, or a folder someone else may use
    CannotCreate // missing, and it could not be made
};

// Makes the staging folder (one level, mode 0700) when it is missing and tells whether it may
// be used. A folder that is unsafe is reported and left exactly as it is.
[[nodiscard]] StagingState prepareStagingFolder(const std::string& path);

// Which folder a process stages in, and whether it may.
enum class StagingOrigin {
    Preferred,  // the folder asked for
    Substitute, // a fresh private folder made instead; its maker removes it when done
};
struct [[nodiscard]] StagingChoice {
    std::string path;
    StagingOrigin origin = StagingOrigin::Preferred;
    StagingState state = StagingState::Ready; // not Ready: neither folder could be used
};

// The staging folder to use: the preferred one when it is, or can be made, a private folder of
// the user. Anything else at its path (a link, a file, a folder open to others or somebody
// else's, perhaps put there to block every run) is refused and left exactly as it is, and a
// fresh private folder is made instead: in the user's own runtime folder ($XDG_RUNTIME_DIR)
// when there is one, otherwise in the temporary folder, where its random name keeps anybody
// from making it first.
[[nodiscard]] StagingChoice chooseStagingFolder(const std::string& preferred);

// Whether the path names a folder itself (not a link to one) that belongs to the user and that
// nobody else may use, as the staging folders are made.
[[nodiscard]] bool isPrivateFolder(const std::string& path);

// Deletes everything in the staging folder but keeps the folder itself, and only when it is a
// real folder owned by the user. A folder given up for a moment could be made by somebody else
// before it is made again; one that is kept stays ours.
void emptyStagingFolder(const std::string& path, const std::function<void()>& afterEachEntry = {});

// The start-up cleaning: deletes the staging folder with everything in it, but only when it is
// a real folder owned by the user. A link at the path, or a folder of someone else, is left
// alone together with whatever it points to. `afterEachEntry` runs after each entry of the tree.
void clearStagingFolder(const std::string& path, const std::function<void()>& afterEachEntry = {});

} // namespace sonvark::platform
