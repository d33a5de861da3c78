#pragma once

#include <string>

namespace sonvark::engine {

// Ends every process of the current user whose image name is the given one, compared whole and
// without regard to letter case; the conversion run calls it with the converter's name before
// it starts a probe, so that a stale converter does not hold up the next command. Nothing is
// reported and nothing is waited for.
void killProcessByName(const std::string& imageName);

} // namespace sonvark::engine
