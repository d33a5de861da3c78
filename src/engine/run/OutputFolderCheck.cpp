/*
 * Checks that a run's output folder can take pieces before a file starts. It refuses a folder that
 * is, or lies inside, the staging folder. It then creates the folder one level deep, tells a name
 * taken by a file or dangling link from a missing parent, and checks write access. Each refusal is
 * an UnusableFolder failure whose text starts with the folder's path.
 */
#include "engine/run/OutputFolderCheck.h"

#include "platform/FileSystem.h"
#include "platform/StdPath.h"

#include <filesystem>
#include <system_error>

namespace sonvark::engine {

namespace {

// Whether `inner` is `outer` or lies below it, both resolved through their links.
bool isSameOrInside(const std::string& inner, const std::string& outer) {
    namespace fs = std::filesystem;
    std::error_code error;
    // weakly_canonical resolves links only in the part of the path that exists, so an output
    // folder not yet made can still be compared.
    const fs::path a = fs::weakly_canonical(platform::stdPath(inner), error);
    if (error) {
        return false;
    }
    const fs::path b = fs::weakly_canonical(platform::stdPath(outer), error);
    if (error || b.empty()) {
        return false;
    }
    auto ai = a.begin();
    // Compares whole path elements, not characters: /a/b/c lies inside /a/b, but /a/bc does not.
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty()) {
            continue; // the empty element a trailing separator leaves
        }
        if (ai == a.end() || *ai != *bi) {
            return false;
        }
    }
    return true;
}

} // namespace

EngineDone prepareOutputFolder(const std::string& outputFolder, const std::string& stagingFolder) {
    const auto unusable = [&](const std::string& why) {
        return Failure{Failure::Kind::UnusableFolder, "The output folder " + outputFolder + why};
    };
    if (!stagingFolder.empty() && isSameOrInside(outputFolder, stagingFolder)) {
        return unusable(" is Sonvark's own working folder, which is emptied at every start. "
                        "Please choose another folder.");
    }
    (void)platform::createFolder(outputFolder);
    if (!platform::isDirectory(outputFolder)) {
        std::error_code error;
        // is_symlink looks at the link itself, so a link whose target is missing still counts as
        // taking the folder's name.
        if (std::filesystem::is_symlink(platform::stdPath(outputFolder), error) ||
            platform::pathExists(outputFolder)) {
            return unusable(" is not a folder: a file or a broken link has its name.");
        }
        return unusable(" cannot be made: the folder that should hold it does not exist.");
    }
    if (!platform::canWriteInto(outputFolder)) {
        return unusable(" cannot be written to.");
    }
    return {};
}

} // namespace sonvark::engine
