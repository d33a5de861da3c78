/*
 * Bounds how many files a run converts at once.
 */
#include "engine/run/FilesAtOnce.h"

#include <algorithm>
#include <thread>

namespace sonvark::engine {

int usableFilesAtOnce(int requested, unsigned cores) {
    // Example: with 4 cores and 6 requested, most is 4, so the result is 4; 0 requested gives 1.
    const int most = std::clamp(static_cast<int>(std::min(cores, 64U)), 1, kMostFilesAtOnce);
    return std::clamp(requested, 1, most);
}

unsigned processorCores() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : cores;
}

} // namespace sonvark::engine
