#pragma once

// Helpers of the end-to-end tests: a private temporary tree, programs run from an argument
// vector with their output caught, media made with the real converter, and snapshots of a
// folder tree that show whatever a run wrote, changed or deleted.

#include "FolderNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace sonvark::test {

namespace fs = std::filesystem;

// A fresh folder for one test, removed with everything in it afterwards.
class TempTree {
public:
    TempTree() {
        std::string pattern = (fs::temp_directory_path() / "sonvark-e2e-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        root_ = pattern;
    }
    ~TempTree() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const fs::path& root() const { return root_; }
    std::string operator/(const std::string& name) const { return (root_ / name).string(); }

private:
    fs::path root_;
};

struct ProgramResult {
    int status = -1; // the exit code; -1 when the program did not exit normally
    std::string out;
    std::string err;
};

inline std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeWhole(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

// Starts a program from an argument vector without waiting for it, never through a shell, in
// the given folder (the current one when empty) and with the given variables added to the
// environment. Standard input is /dev/null; standard output and error go to the given
// descriptors, or to /dev/null for -1. `beforeStart` runs in the new process, under the id the
// program will have.
inline pid_t startProgram(const std::vector<std::string>& arguments,
                          const std::map<std::string, std::string>& environment = {}, int out = -1,
                          int err = -1, const std::function<void()>& beforeStart = {},
                          const fs::path& workingFolder = {}) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        throw std::runtime_error("fork failed");
    }
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_RDWR);
        if (quiet < 0 || (!workingFolder.empty() && ::chdir(workingFolder.c_str()) != 0)) {
            ::_exit(127);
        }
        ::dup2(quiet, 0);
        ::dup2(out < 0 ? quiet : out, 1);
        ::dup2(err < 0 ? quiet : err, 2);
        for (const auto& [name, value] : environment) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
        if (beforeStart) {
            beforeStart();
        }
        std::vector<char*> argv;
        for (const auto& argument : arguments) {
            argv.push_back(const_cast<char*>(argument.c_str()));
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// Runs a program as startProgram starts it and waits for it to end; standard output and error
// are caught in files of `scratch`.
inline ProgramResult runProgram(const std::vector<std::string>& arguments, const fs::path& scratch,
                                const fs::path& workingFolder = fs::current_path(),
                                const std::map<std::string, std::string>& environment = {}) {
    static int serial = 0;
    ++serial;
    const fs::path outPath = scratch / ("run" + std::to_string(serial) + ".out");
    const fs::path errPath = scratch / ("run" + std::to_string(serial) + ".err");
    const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out < 0 || err < 0) {
        throw std::runtime_error("cannot open the output files in " + scratch.string());
    }
    const pid_t pid = startProgram(arguments, environment, out, err, {}, workingFolder);
    ::close(out);
    ::close(err);
    int raw = 0;
    while (::waitpid(pid, &raw, 0) < 0) {
    }
    ProgramResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = readWhole(outPath);
    result.err = readWhole(errPath);
    fs::remove(outPath);
    fs::remove(errPath);
    return result;
}

// Waits, within a generous bound, until the condition holds. The bound is only a safety net:
// on a machine busy with other builds a whole conversion of a file before the awaited one has
// been seen to take over a minute, so it stays well under the test runner's own time limit only.
// The tests wait for what they assert, never for a time.
inline bool waitFor(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(240);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Every setting of the command-line program but its inputs, so that a setup.ini beside the
// built program (which the program only reads) cannot change what is tested.
inline std::vector<std::string> cliSettings(const std::string& format, const std::string& split,
                                            const std::string& output) {
    return {"--format",   format,   "--bitrate", "128", "--rate",   "44100",
            "--channels", "stereo", "--split",   split, "--output", output};
}

// A short tone made by the real converter: a WAV or an MP3 by the name's extension. The
// default length is no whole number of seconds on purpose: a tone of exactly three seconds cut
// into 1-second MP3 pieces leaves the encoder's padding as a fourth piece of one frame, which
// ffprobe cannot read.
inline void makeTone(const fs::path& path, const fs::path& scratch,
                     const std::string& seconds = "2.5") {
    const auto made = runProgram({SONVARK_FFMPEG, "-v", "error", "-y", "-f", "lavfi", "-i",
                                  "sine=frequency=440:duration=" + seconds, path.string()},
                                 scratch);
    if (made.status != 0) {
        throw std::runtime_error("ffmpeg could not make " + path.string() + ": " + made.err);
    }
}

// A short video with no audio stream at all.
inline void makeSilentVideo(const fs::path& path, const fs::path& scratch) {
    const auto made = runProgram({SONVARK_FFMPEG, "-v", "error", "-y", "-f", "lavfi", "-i",
                                  "testsrc=duration=2:size=160x120:rate=10", "-an", path.string()},
                                 scratch);
    if (made.status != 0) {
        throw std::runtime_error("ffmpeg could not make " + path.string() + ": " + made.err);
    }
}

// Whether ffprobe reads the file as media with an audio stream.
inline bool probesAsAudio(const fs::path& path, const fs::path& scratch) {
    const auto probed =
        runProgram({SONVARK_FFPROBE, "-v", "error", "-select_streams", "a", "-show_entries",
                    "stream=codec_type", "-of", "csv=p=0", path.string()},
                   scratch);
    return probed.status == 0 && probed.out.find("audio") != std::string::npos;
}

inline std::string randomBytes(size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// Everything below a folder, links not followed: each entry's kind, and for files their bytes.
// Comparing two snapshots shows every entry that was added, removed or changed.
struct TreeEntry {
    char kind = '?';     // 'f' file, 'd' folder, 'l' link, 'o' other
    std::string content; // bytes of a file, target of a link
    bool operator==(const TreeEntry&) const = default;
};
using TreeSnapshot = std::map<std::string, TreeEntry>;

// `skipped` entries (given relative to `folder`) are left out with everything below them.
inline TreeSnapshot snapshotTree(const fs::path& folder,
                                 const std::vector<std::string>& skipped = {},
                                 bool withContent = true) {
    TreeSnapshot snapshot;
    std::error_code error;
    auto it = fs::recursive_directory_iterator(
        folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const std::string relative = fs::relative(it->path(), folder).string();
        bool skip = false;
        for (const auto& s : skipped) {
            skip = skip || relative == s || relative.starts_with(s + "/");
        }
        if (skip) {
            if (it->is_directory() && !it->is_symlink()) {
                it.disable_recursion_pending();
            }
            continue;
        }
        TreeEntry entry;
        const auto status = it->symlink_status();
        if (fs::is_symlink(status)) {
            entry = {'l', fs::read_symlink(it->path()).string()};
        } else if (fs::is_directory(status)) {
            entry = {'d', {}};
        } else if (fs::is_regular_file(status)) {
            entry = {'f', withContent ? readWhole(it->path()) : std::string()};
        } else {
            entry = {'o', {}};
        }
        snapshot[relative] = entry;
    }
    return snapshot;
}

// The names that differ between two snapshots, for a readable failure message.
inline std::vector<std::string> differences(const TreeSnapshot& before, const TreeSnapshot& after) {
    std::vector<std::string> changed;
    for (const auto& [name, entry] : before) {
        const auto found = after.find(name);
        if (found == after.end()) {
            changed.push_back("removed: " + name);
        } else if (!(found->second == entry)) {
            changed.push_back("changed: " + name);
        }
    }
    for (const auto& [name, entry] : after) {
        if (before.count(name) == 0) {
            changed.push_back("added: " + name);
        }
    }
    return changed;
}

// The pieces under final names in `folder` that are not whole, each with what it holds: pieces
// of `baseName` and `extension` cut every `pieceSeconds` from `inputSeconds` of audio, the last
// one the rest. A name of another kind, or a piece ffprobe cannot read, counts as well. Hidden
// names (temporary pieces) are passed over.
inline std::vector<std::string> shortPieces(const fs::path& folder, const std::string& baseName,
                                            const std::string& extension, int pieceSeconds,
                                            int inputSeconds, const fs::path& scratch) {
    std::vector<std::string> found;
    for (const std::string& name : namesIn(folder)) {
        if (name.starts_with(".")) {
            continue;
        }
        if (!name.starts_with(baseName) || !name.ends_with(extension)) {
            found.push_back(name + ": not a piece");
            continue;
        }
        const int index = std::stoi(name.substr(baseName.size(), 5));
        const double planned = std::min(pieceSeconds, inputSeconds - index * pieceSeconds);
        const auto probed =
            runProgram({SONVARK_FFPROBE, "-v", "error", "-show_entries", "format=duration", "-of",
                        "csv=p=0", (folder / name).string()},
                       scratch);
        if (probed.status != 0 || probed.out.empty()) {
            found.push_back(name + ": unreadable");
        } else if (std::stod(probed.out) < planned - 0.1) {
            found.push_back(name + ": " + probed.out);
        }
    }
    return found;
}

} // namespace sonvark::test
