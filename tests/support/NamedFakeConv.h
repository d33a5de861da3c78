#pragma once

#include "ConverterLink.h"
#include "TemporaryFolder.h"
#include "platform/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace sonvark::test {

// The kernel lets the starting process go on before the new program's name is in place, so a
// test that looks for the name (or the program's arguments) at once could miss its own
// process. The name is set a moment before the arguments, so both are waited for (or the
// child's end).
inline void waitUntilNamed(pid_t pid, const std::string& name) {
    const std::string expected = name.substr(0, 15);
    const std::string folder = "/proc/" + std::to_string(pid);
    for (int attempt = 0; attempt < 5000; ++attempt) {
        std::ifstream in(folder + "/comm");
        std::string comm;
        if (!in || !std::getline(in, comm)) {
            return;
        }
        std::ifstream arguments(folder + "/cmdline");
        if (comm == expected && arguments.peek() != std::ifstream::traits_type::eof()) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The fake converter under a name of the test's own, reached through a link in a private
// temporary folder. A process started through the link is listed under that name and carries
// the link's path as its first argument, so a test can watch and end its own processes and
// never touches anybody else's. Two objects of one name stand for one program name in two
// folders.
class NamedFakeConv {
public:
    static std::string uniqueName() { return uniqueProgramName(); }

    explicit NamedFakeConv(std::string name = uniqueProgramName())
        : name_(std::move(name)), path_(linkConverter(SONVARK_FAKECONV, folder_.root(), name_)) {}

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }

    // Starts the fake converter under this name with the given actions.
    platform::ChildProcess start(const std::vector<std::string>& actions) const {
        std::vector<std::string> arguments{path()};
        arguments.insert(arguments.end(), actions.begin(), actions.end());
        auto started = platform::ChildProcess::start(arguments);
        if (!started.has_value()) {
            throw std::runtime_error("the fake converter did not start");
        }
        platform::ChildProcess child = *std::move(started);
        waitUntilNamed(child.pid(), name_);
        return child;
    }

private:
    std::string name_;
    TemporaryFolder folder_;
    std::string path_;
};

// The state letter of a process from /proc ('R', 'S', 'Z', ...); nothing once it is gone.
inline std::optional<char> processState(pid_t pid) {
    std::FILE* file = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (file == nullptr) {
        return std::nullopt;
    }
    char buffer[512] = {};
    const size_t got = std::fread(buffer, 1, sizeof buffer - 1, file);
    std::fclose(file);
    const std::string stat(buffer, got);
    const size_t paren = stat.rfind(')');
    if (paren == std::string::npos || paren + 2 >= stat.size()) {
        return std::nullopt;
    }
    return stat[paren + 2];
}

} // namespace sonvark::test
