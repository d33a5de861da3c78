#pragma once

#include "platform/StdPath.h"

#include <filesystem>
#include <random>
#include <string>
#include <system_error>

namespace sonvark::test {

// A fresh folder under the system's temporary folder, removed with everything in it when the
// object ends. Made with the standard library alone, so that tests which start no process run
// alike on every system, Wine included.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& purpose) {
        std::random_device random;
        do {
            root_ = std::filesystem::temp_directory_path() /
                    ("sonvark-" + purpose + "-" + std::to_string(random()));
        } while (!std::filesystem::create_directory(root_));
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // A path in the folder as Sonvark's own code takes paths: UTF-8 text with "/" between its
    // parts on every system. What std::filesystem's string() gives has "\" on Windows, which
    // the engine's path helpers do not split at: a piece of "C:\in\a.mp3" would be named after
    // the whole path.
    std::string text(const std::filesystem::path& inside = {}) const {
        return platform::fromStdPath(inside.empty() ? root_ : root_ / inside);
    }

private:
    std::filesystem::path root_;
};

} // namespace sonvark::test
