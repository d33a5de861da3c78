#pragma once

#include "platform/DeleteFolderTree.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"

#include <random>
#include <stdexcept>
#include <string>

namespace sonvark::platform::testing {

// A fresh folder in the user's temporary folder for one Windows test, removed with everything
// in it afterwards. Under Wine the temporary folder lies inside the test stage's own prefix.
class WindowsTestFolder {
public:
    WindowsTestFolder() {
        std::random_device random;
        for (int attempt = 0; attempt < 16 && path_.empty(); ++attempt) {
            const std::string candidate =
                joinPath(temporaryFolder(), "sonvark-test-" + std::to_string(random()));
            if (createFolder(candidate)) {
                path_ = candidate;
            }
        }
        if (path_.empty()) {
            throw std::runtime_error("no test folder could be made");
        }
    }
    ~WindowsTestFolder() { deleteFolderTree(path_); }
    WindowsTestFolder(const WindowsTestFolder&) = delete;
    WindowsTestFolder& operator=(const WindowsTestFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return joinPath(path_, name); }

private:
    std::string path_;
};

// The fake converter, built beside the test program.
inline std::string fakeConverter() {
    return joinPath(programFolder(), "fakeconv.exe");
}

} // namespace sonvark::platform::testing
