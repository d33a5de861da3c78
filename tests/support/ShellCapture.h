#pragma once

#include <cstdio>
#include <string>

namespace sonvark::test {

// Runs a shell command line of the test's own making (temporary paths without quotes) and
// returns what it printed, to read the real converter's and ffprobe's answers about a file.
inline std::string capture(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            out += buffer;
        }
        pclose(pipe);
    }
    return out;
}

} // namespace sonvark::test
