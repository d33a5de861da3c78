#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sonvark::test {

// A fresh folder under the system's temporary folder for one test, removed with everything in
// it afterwards, also when the test left folders without permissions behind. Its purpose is
// part of its name, so that a folder a crashed test left behind tells whose it was.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& purpose = "test") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("sonvark-" + purpose + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed for " + pattern);
        }
        path_ = pattern;
        root_ = pattern;
    }
    ~TemporaryFolder() {
        openUp(root_);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& path() const { return path_; }
    const std::filesystem::path& root() const { return root_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    // Gives the owner full rights on every folder of the tree, never following links.
    static void openUp(const std::filesystem::path& folder) {
        std::error_code error;
        if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) {
            return;
        }
        ::chmod(folder.c_str(), 0700);
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            openUp(entry.path());
        }
    }

    std::string path_;
    std::filesystem::path root_;
};

// Writes a small file whole, replacing what was there. A file that cannot be written stops the
// test at once, rather than leaving it to check a file that is not there.
inline void writeFile(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << content;
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

// A small script that a test starts as a program: written whole, runnable by its owner alone.
inline void writeProgram(const std::string& path, const std::string& script) {
    writeFile(path, script);
    if (::chmod(path.c_str(), 0700) != 0) {
        throw std::runtime_error("cannot make " + path + " runnable");
    }
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void makeFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0755) != 0) {
        throw std::runtime_error("cannot make " + path);
    }
}

inline void makeLink(const std::string& target, const std::string& path) {
    if (::symlink(target.c_str(), path.c_str()) != 0) {
        throw std::runtime_error("cannot link " + path);
    }
}

// Whether anything, even a dangling link, has this name.
inline bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

inline mode_t permissionsOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        throw std::runtime_error("cannot stat " + path);
    }
    return st.st_mode & 07777;
}

// Sets an environment variable for one test and puts the old value back afterwards.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        if (value != nullptr) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvironmentOverride() {
        if (old_) {
            ::setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            ::unsetenv(name_.c_str());
        }
    }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

} // namespace sonvark::test
