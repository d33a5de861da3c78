#include "engine/WaitableTimer.h"

#include <algorithm>

namespace sonvark::engine {

void WaitableTimer::wait(int milliseconds) {
    // The front end owns the event loop, so the wait itself is the host's: it sleeps in its
    // event loop and processes whatever arrives until the time is up.
    host_.waitProcessingEvents(std::max(milliseconds, 0));
}

} // namespace sonvark::engine
