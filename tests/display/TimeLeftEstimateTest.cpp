#include "display/TimeLeftEstimate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace sonvark::display {
namespace {

// A run as the converter reports it: the audio seconds done at each half second of wall time.
struct Series {
    const char* name;
    double totalAudio;
    double lastWall;
    std::function<double(double wall)> done;
    // The time truly left at the last report, had the run gone on as it went at its end; none
    // where no honest figure exists.
    std::optional<double> truthAtEnd;
};

struct Shown {
    double wall;
    std::optional<int> left;
};

std::vector<Shown> feed(const Series& series) {
    TimeLeftEstimate estimate(series.totalAudio);
    std::vector<Shown> shown;
    for (int step = 0; step * 0.5 <= series.lastWall; ++step) {
        const double wall = step * 0.5;
        shown.push_back({wall, estimate.update(wall, series.done(wall))});
    }
    return shown;
}

TEST(TimeLeftEstimateTest, FollowsTheRunAndNeverJumpsFurtherThanItMust) {
    const Series cases[] = {
        // Two audio seconds per wall second throughout: 100 s of audio end at 50 s.
        {"steady", 100, 30, [](double t) { return 2 * t; }, 20.0},
        // One audio second per wall second for 20 s, then three: 60 s of audio are left at
        // 60 s, 20 s at the new speed.
        {"speeding up", 200, 60, [](double t) { return t <= 20 ? t : 20 + 3 * (t - 20); }, 20.0},
        // Three, then one: from 20 s on the run slows down; at 60 s 200 - 100 = 100 s are left.
        {"slowing down", 200, 60, [](double t) { return t <= 20 ? 3 * t : 60 + (t - 20); }, 100.0},
        // Steady until 10 s, then nothing more comes.
        {"stalled", 100, 30, [](double t) { return 2 * std::min(t, 10.0); }, std::nullopt},
    };
    for (const Series& series : cases) {
        SCOPED_TRACE(series.name);
        const std::vector<Shown> shown = feed(series);

        // Nothing is shown before the speed has been measured for a few seconds.
        for (const Shown& s : shown) {
            if (s.wall < TimeLeftEstimate::kSettleSeconds) {
                EXPECT_FALSE(s.left) << "at " << s.wall;
            }
        }
        // At the end the figure is the truth within its band, or nothing where there is none.
        const std::optional<int> last = shown.back().left;
        if (series.truthAtEnd) {
            ASSERT_TRUE(last);
            const double band = std::max(TimeLeftEstimate::kBandSeconds,
                                         TimeLeftEstimate::kBandShare * *series.truthAtEnd);
            EXPECT_NEAR(*last, *series.truthAtEnd, band + 0.5);
        } else {
            EXPECT_FALSE(last);
        }
        // Between two shown figures the clock runs half a second, so a figure that counts down
        // drops by half a second. It moves otherwise only as far as what was measured moved:
        // the time left at the speed of the last stretch, worked out here from the series.
        const auto measured = [&](double wall) {
            const double from = std::max(0.0, wall - TimeLeftEstimate::kStretchSeconds);
            const double speed = (series.done(wall) - series.done(from)) / (wall - from);
            return (series.totalAudio - series.done(wall)) / speed;
        };
        for (size_t i = 1; i < shown.size(); ++i) {
            if (shown[i - 1].left && shown[i].left) {
                const double wall = shown[i].wall;
                const double jump = std::abs(*shown[i].left - (*shown[i - 1].left - 0.5));
                const double moved = std::abs(measured(wall) - (measured(wall - 0.5) - 0.5));
                // The band around the measurement grows with it (a tenth), and each figure is
                // rounded to a whole second.
                EXPECT_LE(jump, moved * (1 + TimeLeftEstimate::kBandShare) + 1.0) << "at " << wall;
            }
        }
    }
}

TEST(TimeLeftEstimateTest, ASteadyRunCountsDownWithTheClock) {
    TimeLeftEstimate estimate(100);
    std::optional<int> previous;
    for (int step = 0; step <= 60; ++step) {
        const double wall = step * 0.5;
        const std::optional<int> left = estimate.update(wall, 2 * wall);
        if (wall >= TimeLeftEstimate::kSettleSeconds) {
            ASSERT_TRUE(left) << "at " << wall;
            EXPECT_NEAR(*left, 50 - wall, 1.0);
        }
        if (previous && left) {
            EXPECT_LE(*left, *previous);
        }
        previous = left;
    }
}

// The stall hides the figure; once the work goes on again a figure comes back.
TEST(TimeLeftEstimateTest, AStallHidesTheFigureUntilTheWorkGoesOn) {
    TimeLeftEstimate estimate(100);
    for (double wall = 0; wall <= 10; wall += 0.5) {
        estimate.update(wall, 2 * wall);
    }
    ASSERT_TRUE(estimate.shown());
    std::optional<double> hiddenAt;
    for (double wall = 10.5; wall <= 20; wall += 0.5) {
        if (!estimate.update(wall, 20) && !hiddenAt) {
            hiddenAt = wall;
        }
    }
    ASSERT_TRUE(hiddenAt);
    EXPECT_LE(*hiddenAt, 10 + TimeLeftEstimate::kStallSeconds + 0.5);
    EXPECT_TRUE(estimate.update(20.5, 21));
}

// Work that goes back to the start is the next file's: its figure is measured afresh.
TEST(TimeLeftEstimateTest, WorkThatStartsAgainIsMeasuredAfresh) {
    TimeLeftEstimate estimate(1.0);
    for (double wall = 0; wall <= 8; wall += 0.5) {
        estimate.update(wall, wall / 10);
    }
    ASSERT_TRUE(estimate.shown());
    EXPECT_FALSE(estimate.update(8.5, 0.01));
    EXPECT_FALSE(estimate.update(10.0, 0.2));
    EXPECT_TRUE(estimate.update(12.0, 0.4));
}

TEST(TimeLeftEstimateTest, FiguresReadAsAClock) {
    const std::pair<int, const char*> cases[] = {
        {0, "0:00 left"}, {7, "0:07 left"}, {130, "2:10 left"}, {3723, "1:02:03 left"}};
    for (const auto& [seconds, text] : cases) {
        EXPECT_EQ(timeLeftText(seconds), text);
    }
}

} // namespace
} // namespace sonvark::display
