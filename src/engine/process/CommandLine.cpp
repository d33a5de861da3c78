/*
 * Renders the argument vector as one line, quoted by Windows rules.
 */
#include "engine/process/CommandLine.h"

#include "platform/WindowsCommandLine.h"

namespace sonvark::engine {

std::string CommandLine::render() const {
    return platform::windowsCommandLine(arguments);
}

} // namespace sonvark::engine
