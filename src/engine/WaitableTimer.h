#pragma once

#include "base/Host.h"

namespace sonvark::engine {

// A wait that keeps the window alive: it returns after the given time has passed, and window
// events go on being processed meanwhile. The console runner waits on one between two looks
// at its child's output.
class WaitableTimer {
public:
    explicit WaitableTimer(Host& host) : host_(host) {}

    // A negative time waits not at all.
    void wait(int milliseconds);

private:
    Host& host_;
};

} // namespace sonvark::engine
