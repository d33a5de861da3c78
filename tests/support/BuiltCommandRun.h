#pragma once

#include "ShellCapture.h"
#include "engine/process/CommandLine.h"

#include <string>

namespace sonvark::test {

// An argument in single quotes for the shell: the tests' own paths and the arguments of the
// commands they build hold no single quote.
inline std::string quoted(const std::string& text) {
    return "'" + text + "'";
}

// Runs a command the engine built as it is, argument by argument, on the real converter; what
// the converter printed comes back.
inline std::string runBuiltCommand(const engine::CommandLine& command) {
    std::string line;
    for (const std::string& argument : command.arguments) {
        line += quoted(argument) + " ";
    }
    return capture(line + "</dev/null 2>&1");
}

} // namespace sonvark::test
