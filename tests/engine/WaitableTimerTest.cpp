/*
 * Checks that WaitableTimer waits through the host, which runs pending events meanwhile, and that
 * a negative time still calls the host but adds nothing to the total waited.
 */
#include "engine/WaitableTimer.h"

#include "../support/TestHost.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

TEST(WaitableTimerTest, WaitsThroughTheHostSoEventsGoOnAndNeverWaitsNegativeTimes) {
    test::TestHost host;
    host.realTimeWaits = false;
    int eventsDuringWait = 0;
    host.onEvents = [&] { ++eventsDuringWait; };
    WaitableTimer timer(host);

    timer.wait(50);
    EXPECT_EQ(host.waitCalls, 1);
    EXPECT_EQ(host.waitedMilliseconds, 50);
    EXPECT_EQ(eventsDuringWait, 1);

    timer.wait(-20);
    EXPECT_EQ(host.waitCalls, 2);
    EXPECT_EQ(host.waitedMilliseconds, 50);
}

} // namespace
} // namespace sonvark::engine
