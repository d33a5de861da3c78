/*
 * Tests the single-instance lock, where InstanceLock::acquire yields an optional lock and
 * tryAcquire also says why none was taken. The checks cover exclusivity within this process and
 * against forked children, owner-only permissions, handing a held lock over by move, release when
 * the holder is killed, refusal of a link at the lock path, and where defaultInstanceLockPath puts
 * the file.
 */
#include "platform/InstanceLock.h"
#include "../support/TemporaryFolder.h"
#include "platform/StagingFolder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sonvark::platform {
namespace {

using test::entryExists;
using test::makeLink;
using test::permissionsOf;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

enum class ChildGot { Lock, NoLock, Error };

// Tries the lock from a separate process, as a second copy of the program would.
ChildGot acquireInAnotherProcess(const std::string& path) {
    const pid_t child = ::fork();
    if (child == 0) {
        // The child leaves through _exit, which skips exit handlers and the flushing of output
        // buffers copied from the parent; exit code 0 or 1 carries the answer.
        const bool got = InstanceLock::acquire(path).has_value();
        ::_exit(got ? 0 : 1);
    }
    int status = 0;
    // A failed fork, a failed wait, or a child ended by a signal all count as Error, as does any
    // exit code other than 0 or 1.
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return ChildGot::Error;
    }
    return WEXITSTATUS(status) == 0   ? ChildGot::Lock
           : WEXITSTATUS(status) == 1 ? ChildGot::NoLock
                                      : ChildGot::Error;
}

class InstanceLockTest : public ::testing::Test {
protected:
    TemporaryFolder tmp;
    // Initialised from tmp, which works only because tmp is declared first and so is built first.
    std::string lockPath = tmp / "sonvark.lock";
};

TEST_F(InstanceLockTest, OnlyOneHolderAtATime) {
    {
        auto first = InstanceLock::acquire(lockPath);
        ASSERT_TRUE(first.has_value());
        // No group or other permission bits may be set on the lock file.
        EXPECT_EQ(permissionsOf(lockPath) & 0077, 0u);

        // A new open of the same file in this process is a separate holder too.
        EXPECT_FALSE(InstanceLock::acquire(lockPath).has_value());
        EXPECT_EQ(acquireInAnotherProcess(lockPath), ChildGot::NoLock);
    }
    EXPECT_EQ(acquireInAnotherProcess(lockPath), ChildGot::Lock);
    EXPECT_TRUE(InstanceLock::acquire(lockPath).has_value());
}

TEST_F(InstanceLockTest, MovingKeepsTheLockHeld) {
    auto first = InstanceLock::acquire(lockPath);
    ASSERT_TRUE(first.has_value());
    std::optional<InstanceLock> moved = std::move(first);
    first.reset(); // the moved-from object must not release the lock
    EXPECT_FALSE(InstanceLock::acquire(lockPath).has_value());

    auto other = InstanceLock::acquire(tmp / "other.lock");
    ASSERT_TRUE(other.has_value());
    *other = std::move(*moved); // releases other.lock, takes over sonvark.lock
    moved.reset();
    EXPECT_FALSE(InstanceLock::acquire(lockPath).has_value());
    EXPECT_TRUE(InstanceLock::acquire(tmp / "other.lock").has_value());

    // Only other holds sonvark.lock now, so resetting it is what frees the path.
    other.reset();
    EXPECT_TRUE(InstanceLock::acquire(lockPath).has_value());
}

TEST_F(InstanceLockTest, LockOfAKilledProcessIsReleased) {
    int ready[2];
    int hold[2];
    // ready carries the child's result to the parent. hold is never written, so the child waits in
    // read until it is killed and never lets go of the lock on its own.
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(hold), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        ::close(hold[1]);
        auto lock = InstanceLock::acquire(lockPath);
        const char got = lock ? 'y' : 'n';
        (void)!::write(ready[1], &got, 1);
        char never = 0;
        (void)!::read(hold[0], &never, 1); // waits until killed
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(hold[0]);
    char got = 0;
    ASSERT_EQ(::read(ready[0], &got, 1), 1);
    EXPECT_EQ(got, 'y');
    EXPECT_FALSE(InstanceLock::acquire(lockPath).has_value());

    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(ready[0]);
    ::close(hold[1]);

    // SIGKILL gives the child no chance to clean up, so the lock is freed by the system when the
    // process ends.
    EXPECT_TRUE(InstanceLock::acquire(lockPath).has_value());
}

TEST_F(InstanceLockTest, LinkAtTheLockPathIsNotFollowed) {
    writeFile(tmp / "target", "untouched");
    makeLink(tmp / "target", lockPath);
    makeLink(tmp / "notThere", tmp / "dangling.lock");

    // Both a link to an existing file and a dangling link make acquire fail. The lines after check
    // that the target kept its content and that no file appeared where the dangling link pointed.
    EXPECT_FALSE(InstanceLock::acquire(lockPath).has_value());
    EXPECT_FALSE(InstanceLock::acquire(tmp / "dangling.lock").has_value());

    EXPECT_EQ(readFile(tmp / "target"), "untouched");
    EXPECT_FALSE(entryExists(tmp / "notThere"));
}

TEST_F(InstanceLockTest, DefaultPathIsPerUserAndOutsideTheStagingFolder) {
    test::EnvironmentOverride tmpdir("TMPDIR", tmp.path().c_str());
    {
        test::EnvironmentOverride runtime("XDG_RUNTIME_DIR", tmp.path().c_str());
        // An existing XDG_RUNTIME_DIR gets plain sonvark.lock. When it is unset or missing, the
        // path falls back to the temporary folder with the user id in the name, so uid 1000 gives
        // tmp/sonvark-1000.lock.
        EXPECT_EQ(defaultInstanceLockPath(), tmp / "sonvark.lock");
    }
    for (const char* runtimeDir : {static_cast<const char*>(nullptr), "/no/such/folder"}) {
        test::EnvironmentOverride runtime("XDG_RUNTIME_DIR", runtimeDir);
        const std::string path = defaultInstanceLockPath();
        EXPECT_EQ(path, tmp / ("sonvark-" + std::to_string(::getuid()) + ".lock"));
        // rfind at position 0 is a prefix test: the path must not lie inside the staging folder.
        EXPECT_NE(path.rfind(defaultStagingFolder() + "/", 0), 0u);
    }
}

// The program starts when nothing can be told about other copies, but not when another copy
// holds the lock, so the two ways of getting no lock must be told apart.
TEST_F(InstanceLockTest, TellsAHeldLockFromAnUnusableLockFile) {
    auto first = InstanceLock::tryAcquire(lockPath);
    ASSERT_EQ(first.result, InstanceLock::Result::Acquired);
    ASSERT_TRUE(first.lock.has_value());

    const auto second = InstanceLock::tryAcquire(lockPath);
    EXPECT_EQ(second.result, InstanceLock::Result::HeldByAnother);
    EXPECT_FALSE(second.lock.has_value());

    // A lock path below a regular file cannot be opened, even by root.
    const std::string blocker = tmp / "not-a-folder";
    writeFile(blocker, "x");
    const auto unusable = InstanceLock::tryAcquire(blocker + "/sonvark.lock");
    // Unavailable differs from HeldByAnother: here the file cannot be opened at all.
    EXPECT_EQ(unusable.result, InstanceLock::Result::Unavailable);
    EXPECT_FALSE(unusable.lock.has_value());
}

} // namespace
} // namespace sonvark::platform
