#pragma once

#include <functional>
#include <string>

// The staging folder holds Sonvark's working files (decoded input, staged copies). It belongs
// to Sonvark and the current user alone, because start-up deletes it with everything in it.
namespace sonvark::platform {

// <temporary folder>/sonvark-<user id>.
std::string defaultStagingFolder();

enum class StagingState {
    Ready,       // a real folder, owned by the user, closed to everybody else
    Unsafe,      // something else is there: a link, a file, or a folder someone else may use
    CannotCreate // missing, and it could not be made
};

// Makes the staging folder (one level, mode 0700) when it is missing and tells whether it may
// be used. A folder that is unsafe is reported and left exactly as it is.
StagingState prepareStagingFolder(const std::string& path);

// The start-up cleaning: deletes the staging folder with everything in it, but only when it is
// a real folder owned by the user. A link at the path, or a folder of someone else, is left
// alone together with whatever it points to. `afterEachEntry` runs after each entry of the tree.
void clearStagingFolder(const std::string& path, const std::function<void()>& afterEachEntry = {});

} // namespace sonvark::platform
