#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

namespace sonvark::platform {
namespace {

// On Windows the lock is a named mutex made from the lock's path: one holder per path, and the
// lock goes with its holder.
TEST(InstanceLockWindowsTest, OneHolderPerPathUntilItLetsGo) {
    const std::string path = "C:/Users/test/AppData/Local/Temp/sonvark-test.lock";
    {
        auto first = InstanceLock::tryAcquire(path);
        ASSERT_EQ(first.result, InstanceLock::Result::Acquired);
        ASSERT_TRUE(first.lock.has_value());

        const auto second = InstanceLock::tryAcquire(path);
        EXPECT_EQ(second.result, InstanceLock::Result::HeldByAnother);
        EXPECT_FALSE(second.lock.has_value());
        EXPECT_TRUE(InstanceLock::acquire(path + ".other").has_value());

        InstanceLock moved = std::move(*first.lock);
        first.lock.reset();
        EXPECT_FALSE(InstanceLock::acquire(path).has_value()) << "the moved lock still holds";
    }
    EXPECT_TRUE(InstanceLock::acquire(path).has_value());
}

} // namespace
} // namespace sonvark::platform
