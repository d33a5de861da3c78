#include "settings/WorkingFileCleanup.h"

#include "platform/FileSystem.h"

#include <filesystem>
#include <thread>

namespace sonvark::settings {

namespace {

// True when the file is gone. A link at the working file's name is removed itself; what it
// points to is never touched.
bool deleteWithRetries(const std::string& path, int maximumTries, std::chrono::milliseconds pause,
                       const std::function<void()>& afterEachTry) {
    for (int tries = 0; platform::pathExists(path); ++tries) {
        if (tries == maximumTries) {
            return false;
        }
        if (tries > 0) {
            std::this_thread::sleep_for(pause);
        }
        // Whether the file went is asked again at the top of the loop.
        (void)platform::deleteFile(path);
        if (afterEachTry) {
            afterEachTry();
        }
    }
    return true;
}

} // namespace

CleanupResult deleteWorkingFiles(const std::string& stagingFolder, int maximumTries,
                                 std::chrono::milliseconds pause,
                                 const std::function<void()>& afterEachTry) {
    CleanupResult result;
    // Through a link in place of the staging folder the names below would reach files of some
    // other folder, which are none of Sonvark's business.
    std::error_code error;
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(stagingFolder, error))) {
        return result;
    }
    // A run that converts several files at once decodes each into a working file of its own,
    // tmp2.wav up to tmp8.wav beside tmp.wav.
    std::vector<std::string> names = {"tmp.wav", "tmpfile1.mp3"};
    for (int slot = 2; slot <= 8; ++slot) {
        names.push_back("tmp" + std::to_string(slot) + ".wav");
    }
    for (const std::string& name : names) {
        const std::string path = platform::joinPath(stagingFolder, name);
        if (!deleteWithRetries(path, maximumTries, pause, afterEachTry)) {
            result.leftBehind.push_back(path);
        }
    }
    return result;
}

} // namespace sonvark::settings
