#include "platform/ProcessList.h"

#include "../support/NamedFakeConv.h"
#include "../support/TemporaryFolder.h"

#include <chrono>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace sonvark::platform {
namespace {

// A sleeping process under a name of the test's own, ended when the test is over.
class Sleeper {
public:
    explicit Sleeper(const test::NamedFakeConv& program) : child_(program.start({"sleep:60000"})) {}
    ~Sleeper() {
        kill(child_.pid(), SIGKILL);
        (void)child_.waitForExit(); // only reaped, so that no zombie outlives the test
    }
    ChildProcess& child() { return child_; }

private:
    ChildProcess child_;
};

// Ends a child with SIGTERM and tells which signal ended it: SIGTERM when it was still running,
// SIGKILL when something else had already killed it.
int signalThatEnded(ChildProcess& child) {
    kill(child.pid(), SIGTERM);
    const auto status = child.waitForExit();
    return status && status->kind == ExitStatus::Kind::Signalled ? status->value : 0;
}

TEST(ProcessListTest, FindsALiveProcessOnlyByThePathItWasStartedThrough) {
    test::NamedFakeConv program;
    const std::string path = program.path();
    EXPECT_FALSE(isProgramRunning(path));

    Sleeper sleeper(program);
    EXPECT_TRUE(isProgramRunning(path));
    const std::string folder = path.substr(0, path.rfind('/'));
    for (const std::string& other : std::vector<std::string>{
             program.name(), folder + "//" + program.name(), path.substr(0, path.size() - 1),
             path + "x", folder, std::string()}) {
        EXPECT_FALSE(isProgramRunning(other)) << other;
    }
}

TEST(ProcessListTest, AProgramOfTheSameNameInAnotherFolderIsNotOurs) {
    // Two programs called conv, as a user may well have: only the one started through the
    // path asked for counts.
    test::NamedFakeConv ours("conv");
    test::NamedFakeConv theirs("conv");
    ChildProcess stranger = theirs.start({"sleep:60000"});
    EXPECT_FALSE(isProgramRunning(ours.path()));
    EXPECT_EQ(processImageName(stranger.pid()), std::optional<std::string>("conv"));

    killProgram(ours.path());
    EXPECT_EQ(signalThatEnded(stranger), SIGTERM) << "the stranger must not have been ended";
}

TEST(ProcessListTest, AScriptStartedThroughThePathCountsButAProgramHandedThePathDoesNot) {
    // A script's process carries its interpreter as the first argument and the script's path
    // second; a program that is merely given the path as an argument must not count.
    test::TemporaryFolder tmp;
    const std::string fifo = tmp / "never-written";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string script = tmp / test::NamedFakeConv::uniqueName();
    test::writeFile(script, "#!/bin/sh\nread line < \"$1\"\n");
    ASSERT_EQ(::chmod(script.c_str(), 0700), 0);

    test::NamedFakeConv reader;
    auto started = ChildProcess::start({reader.path(), script, "sleep:60000"});
    ASSERT_TRUE(started.has_value());
    ChildProcess handedThePath = *std::move(started);
    test::waitUntilNamed(handedThePath.pid(), reader.name());
    EXPECT_FALSE(isProgramRunning(script));

    started = ChildProcess::start({script, fifo});
    ASSERT_TRUE(started.has_value());
    ChildProcess waiting = *std::move(started);
    test::waitUntilNamed(waiting.pid(), script.substr(script.rfind('/') + 1));
    EXPECT_TRUE(isProgramRunning(script));

    killProgram(script);
    const auto status = waiting.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->kind, ExitStatus::Kind::Signalled);
    EXPECT_EQ(signalThatEnded(handedThePath), SIGTERM);
}

TEST(ProcessListTest, AProgramThatOnlyCallsItselfByThePathIsNotOurs) {
    // Its first argument is the path, yet the system started another program under another
    // name: ending it would end a stranger.
    test::NamedFakeConv program;
    auto started =
        ChildProcess::start({"/bin/bash", "-c", "exec -a '" + program.path() + "' sleep 60"});
    ASSERT_TRUE(started.has_value());
    ChildProcess stranger = *std::move(started);
    test::waitUntilNamed(stranger.pid(), "sleep");
    EXPECT_FALSE(isProgramRunning(program.path()));

    killProgram(program.path());
    EXPECT_EQ(signalThatEnded(stranger), SIGTERM) << "the stranger must not have been ended";
}

TEST(ProcessListTest, AZombieDoesNotCount) {
    test::NamedFakeConv program;
    ChildProcess child = program.start({"exit:0"});
    // Not reaped yet: the ended child stays in /proc as a zombie.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (test::processState(child.pid()) != std::optional<char>('Z') &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(test::processState(child.pid()), std::optional<char>('Z'));
    EXPECT_FALSE(isProgramRunning(program.path()));
    EXPECT_FALSE(processImageName(child.pid()).has_value());
    (void)child.waitForExit(); // only reaped, so that no zombie outlives the test
}

TEST(ProcessListTest, ImageNamesAreKeptWholeBeyondWhatTheKernelKeeps) {
    test::NamedFakeConv program(test::NamedFakeConv::uniqueName() + "longerthanfifteen");
    ASSERT_GT(program.name().size(), 15u);
    Sleeper sleeper(program);
    EXPECT_EQ(processImageName(sleeper.child().pid()), std::optional<std::string>(program.name()));
    EXPECT_TRUE(isProgramRunning(program.path()));
    EXPECT_FALSE(processImageName(0).has_value());
}

// A process's start stays what it was while it lives, tells it from a process that began after
// it, and is nothing once it is gone.
TEST(ProcessListTest, AProcessStartIsItsOwnAndGoesWithIt) {
    const auto own = processStartTime(currentProcessId());
    ASSERT_TRUE(own.has_value());
    EXPECT_EQ(processStartTime(currentProcessId()), own);

    test::NamedFakeConv program;
    std::optional<std::uint64_t> childStart;
    {
        Sleeper sleeper(program);
        childStart = processStartTime(sleeper.child().pid());
        ASSERT_TRUE(childStart.has_value());
        EXPECT_GE(*childStart, *own) << "the child began after this process";
    }
    EXPECT_FALSE(processStartTime(2147483646).has_value());
    EXPECT_FALSE(processStartTime(0).has_value());
}

} // namespace
} // namespace sonvark::platform
