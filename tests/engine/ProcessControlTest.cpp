/*
 * Tests killProcessByName against real child processes started from test::NamedFakeConv programs.
 * Every running process whose name equals the given one must end by SIGKILL, whatever its letter
 * case. Processes whose names merely contain that name must be left running. An unknown or empty
 * name must change nothing. The helpers reap every child, killed or left alone, so none outlives
 * the test.
 */
#include "engine/ProcessControl.h"

#include "../support/NamedFakeConv.h"
#include "platform/ProcessList.h"

#include <algorithm>
#include <cctype>
#include <csignal>
#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

using platform::ChildProcess;
using platform::ExitStatus;

// Each character goes through unsigned char, since std::toupper is undefined for negative values
// other than EOF.
std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// True only when the child's exit status says it was ended by SIGKILL; a normal exit, another
// signal or no status gives false.
bool wasKilled(ChildProcess& child) {
    const auto status = child.waitForExit();
    return status && status->kind == ExitStatus::Kind::Signalled && status->value == SIGKILL;
}

// Ends a child that the code under test was meant to leave alone, and tells whether it was
// still running.
bool stillRunningThenEnd(ChildProcess& child) {
    // A child that cannot be reaped yet was still running. It is then killed and waited for, so it
    // is reaped either way.
    const bool running = !child.tryReap();
    kill(child.pid(), SIGKILL);
    child.waitForExit();
    return running;
}

TEST(ProcessControlTest, EndsEveryProcessOfTheNameWhateverItsLetterCase) {
    // One program name in lower case; the caller asks for it with other letters in upper case.
    test::NamedFakeConv program;
    ChildProcess first = program.start({"sleep:60000"});
    ChildProcess second = program.start({"sleep:60000"});
    // Confirms that the name is seen as running first, so the check after the kill is not passed
    // by default.
    ASSERT_TRUE(platform::isProcessRunning(program.name()));

    killProcessByName(upper(program.name()));

    EXPECT_TRUE(wasKilled(first));
    EXPECT_TRUE(wasKilled(second));
    EXPECT_FALSE(platform::isProcessRunning(program.name()));
}

TEST(ProcessControlTest, LeavesNamesThatOnlyContainTheGivenName) {
    test::NamedFakeConv program;
    test::NamedFakeConv before("a" + program.name());
    test::NamedFakeConv after(program.name() + "z");
    ChildProcess exact = program.start({"sleep:60000"});
    ChildProcess longerBefore = before.start({"sleep:60000"});
    ChildProcess longerAfter = after.start({"sleep:60000"});

    killProcessByName(program.name());

    EXPECT_TRUE(wasKilled(exact));
    EXPECT_TRUE(stillRunningThenEnd(longerBefore));
    EXPECT_TRUE(stillRunningThenEnd(longerAfter));
}

TEST(ProcessControlTest, NothingOfTheNameRunningChangesNothing) {
    test::NamedFakeConv bystanderProgram;
    ChildProcess bystander = bystanderProgram.start({"sleep:60000"});

    // A fresh unique name matches no process. The empty name must not be taken as matching every
    // process.
    killProcessByName(test::NamedFakeConv::uniqueName());
    killProcessByName("");

    EXPECT_TRUE(stillRunningThenEnd(bystander));
}

} // namespace
} // namespace sonvark::engine
