/*
 * Decides which list entries still wait for the run, scanning the live list on each call so that
 * entries added mid-run are counted.
 */
#include "engine/run/WaitingFiles.h"

namespace sonvark::engine {

int WaitingFiles::first() const {
    for (int i = 0; i < files_.count(); ++i) {
        if (waits(files_.at(i).queuePath)) {
            return i;
        }
    }
    return -1;
}

int WaitingFiles::count() const {
    int waiting = 0;
    for (int i = 0; i < files_.count(); ++i) {
        waiting += waits(files_.at(i).queuePath) ? 1 : 0;
    }
    return waiting;
}

bool WaitingFiles::waits(const std::string& path) const {
    // A path waits only if this run has neither ended it nor placed it in a slot.
    return !endings_.tried(path) && !slots_.holds(path);
}

} // namespace sonvark::engine
