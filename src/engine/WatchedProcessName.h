#pragma once

#include <string>

namespace sonvark::engine {

// The image name whose presence in the process list means that the current command still runs.
// One value is shared by all runners of a window (and by commands nested inside each other), so
// it is an object that the owner hands to each runner rather than a global.
struct WatchedProcessName {
    std::string name = "conv";
};

} // namespace sonvark::engine
