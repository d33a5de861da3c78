/*
 * Sets the progress bar's length in layout units, either from the share done or one step at a time
 * for the moving bar.
 */
#include "engine/MovingBar.h"

#include <algorithm>
#include <cmath>

namespace sonvark::engine {

namespace {
constexpr int kRestartFrom = 5315;
constexpr int kStep = 100;
} // namespace

int barWidthFor(double fraction) {
    return static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * kFullBarWidth));
}

int MovingBar::next(int width) {
    // 5315 plus one step of 100 is exactly 5415, the full width. So 5315 or more restarts: 5315
    // gives 101, while 5314 still gives 5414.
    if (width >= kRestartFrom) {
        width = 1;
    }
    return width + kStep;
}

} // namespace sonvark::engine
