#pragma once

namespace sonvark::engine {

// The bar's full length in layout units (twips). The window scales it to pixels; the run itself
// speaks of fractions only.
inline constexpr int kFullBarWidth = 5415;

// The bar's length in layout units for a share done, 0 to 1 (outside that range, clamped).
int barWidthFor(double fraction);

// The bar that moves while a file is prepared and no percentage is known yet.
struct MovingBar {
    // The bar's next length for one tick of the 50 ms timer: it grows by 100 and starts again
    // near empty before it would pass the full length, so it never exceeds kFullBarWidth.
    static int next(int width);
};

} // namespace sonvark::engine
