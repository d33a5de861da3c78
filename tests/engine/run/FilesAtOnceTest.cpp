#include "engine/run/FilesAtOnce.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

// The stored or given number is brought within 1 and the machine's cores, never more than 8,
// so that an edited options.ini or a large --jobs never breaks a run.
TEST(FilesAtOnce, IsKeptWithinOneAndTheCoresAtMostEight) {
    struct Case {
        int requested;
        unsigned cores;
        int usable;
    };
    const Case cases[] = {
        {1, 2, 1},  {2, 2, 2},   {3, 2, 2}, {0, 4, 1}, {-5, 4, 1}, {32767, 4, 4},
        {8, 16, 8}, {12, 64, 8}, {2, 0, 1}, {2, 1, 1}, {6, 8, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(usableFilesAtOnce(c.requested, c.cores), c.usable)
            << c.requested << " on " << c.cores << " cores";
    }
    EXPECT_GE(processorCores(), 1u);
}

} // namespace
} // namespace sonvark::engine
