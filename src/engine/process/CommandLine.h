#pragma once

#include <string>
#include <vector>

namespace sonvark::engine {

// A converter command as an argument vector. It is started without a shell, so an argument
// holding quotes, "$", ";", a leading "-" or a newline reaches the child as exactly one
// argument. render() gives the text form for display and tests; on Windows it is also the
// command line handed to the system, quoted by the system's rules.
struct CommandLine {
    std::vector<std::string> arguments; // arguments[0] is the program

    bool empty() const { return arguments.empty() || arguments.front().empty(); }
    std::string render() const;
};

} // namespace sonvark::engine
