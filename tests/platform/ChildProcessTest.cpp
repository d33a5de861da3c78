#include "platform/ChildProcess.h"

#include "../support/NamedFakeConv.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <thread>

namespace sonvark::platform {
namespace {

// Reads everything the child writes until it has ended and the pipe is empty.
std::string readAll(ChildProcess& child) {
    std::string all;
    for (;;) {
        const bool ended = child.tryReap();
        ReadResult read = child.read(4096);
        if (read.kind == ReadResult::Kind::Data) {
            all += read.bytes;
            continue;
        }
        if (read.kind != ReadResult::Kind::Nothing || ended) {
            return all;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

ChildProcess startFake(const std::vector<std::string>& actions) {
    std::vector<std::string> arguments{SONVARK_FAKECONV};
    arguments.insert(arguments.end(), actions.begin(), actions.end());
    auto started = ChildProcess::start(arguments);
    if (!started) {
        ADD_FAILURE() << "the fake converter did not start";
        std::abort();
    }
    return *std::move(started);
}

TEST(ChildProcessTest, MissingOrUnrunnableProgramIsNotFound) {
    for (const std::string program :
         {"/nonexistent/folder/conv", "sonvark-no-such-program-anywhere", "/dev/null", "/tmp"}) {
        auto started = ChildProcess::start({program, "-version"});
        ASSERT_FALSE(started) << program;
        EXPECT_EQ(started.error().kind, StartError::Kind::NotFound) << program;
        EXPECT_NE(started.error().cause.code, 0) << program;
    }
}

// One argument longer than the system takes (128 KiB on Linux) is told apart from a missing
// program, so that only the file whose name or tag made it fails.
TEST(ChildProcessTest, AnArgumentTooLongForTheSystemIsToldApart) {
    auto started = ChildProcess::start({SONVARK_FAKECONV, std::string(129 * 1024, 'x')});
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error().kind, StartError::Kind::TooLong);
}

TEST(ChildProcessTest, StandardOutputAndErrorShareThePipeAndInputIsEmpty) {
    ChildProcess child = startFake({"print:out\\n", "eprint:err\\n", "stdin"});
    EXPECT_EQ(readAll(child), "out\nerr\nstdin:0\n");
    // The pipe can reach its end before the child has ended: the exit is waited for.
    const auto status = child.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->kind, ExitStatus::Kind::Exited);
    EXPECT_EQ(status->value, 0);
}

TEST(ChildProcessTest, KeepsExitCodeOrEndingSignal) {
    ChildProcess exited = startFake({"exit:3"});
    const auto status = exited.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->kind, ExitStatus::Kind::Exited);
    EXPECT_EQ(status->value, 3);

    ChildProcess killed = startFake({"sleep:60000"});
    EXPECT_FALSE(killed.tryReap());
    kill(killed.pid(), SIGKILL);
    const auto killedStatus = killed.waitForExit();
    ASSERT_TRUE(killedStatus.has_value());
    EXPECT_EQ(killedStatus->kind, ExitStatus::Kind::Signalled);
    EXPECT_EQ(killedStatus->value, SIGKILL);
    EXPECT_FALSE(test::processState(killed.pid()).has_value()) << "reaped, so gone";
}

TEST(ChildProcessTest, BytesWaitingCountsUnreadOutputAndReadTakesAtMostTheLimit) {
    ChildProcess child = startFake({"fill:3000"});
    ASSERT_TRUE(child.waitForExit().has_value());
    const auto waiting = child.bytesWaiting();
    ASSERT_TRUE(waiting.has_value());
    EXPECT_EQ(*waiting, 3000u);
    const ReadResult first = child.read(1024);
    ASSERT_EQ(first.kind, ReadResult::Kind::Data);
    EXPECT_EQ(first.bytes.size(), 1024u);
    EXPECT_EQ(first.bytes.substr(0, 12), "012345678901");
    EXPECT_EQ(child.bytesWaiting(), size_t{3000 - 1024});
    EXPECT_EQ(child.read(4096).bytes.size(), 3000u - 1024u);
    EXPECT_EQ(child.bytesWaiting(), size_t{0});
    EXPECT_EQ(child.read(16).kind, ReadResult::Kind::EndOfFile);
}

TEST(ChildProcessTest, EmptyPipeOfARunningChildReadsAsNothingWithoutBlocking) {
    ChildProcess child = startFake({"sleep:60000"});
    EXPECT_EQ(child.read(16).kind, ReadResult::Kind::Nothing);
    kill(child.pid(), SIGKILL);
    (void)child.waitForExit(); // only reaped, so that no zombie outlives the test
}

TEST(ChildProcessTest, DroppingARunningChildLeavesItRunningAndLeavesNoZombie) {
    // The child sleeps far longer than the test can take, so that it is still running when it
    // is looked at however busy the machine is; the test ends it itself.
    pid_t pid = -1;
    {
        ChildProcess child = startFake({"sleep:60000"});
        pid = child.pid();
    }
    const auto whileRunning = test::processState(pid);
    ASSERT_TRUE(whileRunning.has_value()) << "the program must not be ended";
    EXPECT_NE(*whileRunning, 'Z');
    kill(pid, SIGKILL);

    // Once it ends it must vanish from the process list instead of lingering as a zombie.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (test::processState(pid).has_value() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(test::processState(pid).has_value());
}

} // namespace
} // namespace sonvark::platform
