#pragma once

#include <string>

namespace sonvark::engine {

// The program path whose processes mean that the current command still runs: any process of
// the current user started through this path holds the command's end. One value is shared by
// all runners of a window (and by commands nested inside each other), so it is an object that
// the owner hands to each runner rather than a global. Empty, nothing but the runner's own
// child is waited for.
struct WatchedConverter {
    std::string programPath;
};

} // namespace sonvark::engine
