#include "engine/MovingBar.h"

namespace sonvark::engine {

namespace {
constexpr int kRestartFrom = 5315;
constexpr int kStep = 100;
} // namespace

int MovingBar::next(int width) {
    if (width >= kRestartFrom) {
        width = 1;
    }
    return width + kStep;
}

} // namespace sonvark::engine
