#include "engine/run/RunProgress.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace sonvark::engine {
namespace {

using Running = std::vector<RunProgress::RunningFile>;

// The first share of a fresh run: seconds done over the seconds of every file, a file of
// unknown length counted with the mean of the known ones.
TEST(RunProgressTest, CountsFilesOfUnknownLengthWithTheMeanOfTheKnownOnes) {
    struct Case {
        const char* name;
        std::vector<int> finished; // durations of the files already over
        Running running;
        int waiting;
        std::optional<double> share;
    };
    const Case cases[] = {
        {"no duration known yet", {}, {{0.5, 0}}, 2, std::nullopt},
        {"a file over without a duration", {0}, {{0.3, 0}}, 0, std::nullopt},
        {"half of one of two files", {}, {{0.5, 10}}, 1, 0.25},
        {"a file still probed counts as waiting", {}, {{0.5, 10}, {0.9, 0}}, 0, 0.25},
        {"a file over counts whole", {10}, {{0.5, 20}}, 1, 20.0 / 45.0},
        {"a file over without a duration is not counted", {0, 10}, {{0.0, 10}}, 0, 0.5},
        {"a fraction past the end is the whole file", {}, {{1.5, 10}}, 0, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunProgress progress;
        for (const int seconds : c.finished) {
            progress.fileOver(seconds);
        }
        const std::optional<double> share = progress.share(c.running, c.waiting);
        ASSERT_EQ(share.has_value(), c.share.has_value());
        if (share) {
            EXPECT_DOUBLE_EQ(*share, *c.share);
        }
        EXPECT_EQ(progress.shown(), c.share.has_value());
    }
}

// A long file whose length is learnt late would pull the share back; the bar holds instead,
// and a new run starts from nothing again.
TEST(RunProgressTest, NeverGoesBackWithinARunAndStartsAfreshWithTheNext) {
    RunProgress progress;
    EXPECT_EQ(progress.share({{0.5, 10}, {0.0, 0}}, 0), 0.25);
    EXPECT_EQ(progress.share({{0.5, 10}, {0.0, 100}}, 0), 0.25);
    EXPECT_DOUBLE_EQ(*progress.share({{1.0, 10}, {0.5, 100}}, 0), 60.0 / 110.0);

    progress.clear();
    EXPECT_FALSE(progress.shown());
    EXPECT_EQ(progress.share({{0.1, 10}}, 0), 0.1);
}

} // namespace
} // namespace sonvark::engine
