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

// The value of the key in what ffprobe prints as "key=value" lines ("-of default=nw=1"), "" when
// it prints none: several entries are read in one look, since every process started costs more
// than the reading.
inline std::string valueIn(const std::string& text, const std::string& key) {
    const std::string line = "\n" + key + "=";
    const std::string lines = "\n" + text;
    const size_t found = lines.find(line);
    if (found == std::string::npos) {
        return "";
    }
    const size_t start = found + line.size();
    return lines.substr(start, lines.find('\n', start) - start);
}

} // namespace sonvark::test
