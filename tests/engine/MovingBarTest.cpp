#include "engine/MovingBar.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

TEST(MovingBar, GrowsToFiftyFourHundredThenStartsAgainAtOneHundredOne) {
    int width = 0;
    for (int tick = 1; tick <= 54; ++tick) {
        width = MovingBar::next(width);
        ASSERT_EQ(width, tick * 100);
    }
    EXPECT_EQ(MovingBar::next(width), 101);
}

TEST(MovingBar, NeverPassesTheFullLength) {
    int width = 0;
    int longest = 0;
    for (int tick = 0; tick < 500; ++tick) {
        width = MovingBar::next(width);
        longest = std::max(longest, width);
    }
    EXPECT_EQ(longest, 5401);
    EXPECT_LE(longest, kFullBarWidth);
    // A bar left full by the last percentage starts again near empty.
    EXPECT_EQ(MovingBar::next(kFullBarWidth), 101);
}

} // namespace
} // namespace sonvark::engine
