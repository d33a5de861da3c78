#include "engine/process/ProcessControl.h"

#include "../support/NamedFakeConv.h"
#include "platform/ProcessList.h"

#include <csignal>
#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

using platform::ChildProcess;
using platform::ExitStatus;

// The signal that ended the child. A child the code under test was meant to leave alone is
// ended here with SIGTERM, so SIGKILL can only mean that the code under test ended it.
int signalThatEnded(ChildProcess& child) {
    kill(child.pid(), SIGTERM);
    const auto status = child.waitForExit();
    return status && status->kind == ExitStatus::Kind::Signalled ? status->value : 0;
}

TEST(ProcessControlTest, EndsEveryProcessStartedThroughTheConverterPath) {
    test::NamedFakeConv program;
    ChildProcess first = program.start({"sleep:60000"});
    ChildProcess second = program.start({"sleep:60000"});
    ASSERT_TRUE(platform::isProgramRunning(program.path()));

    endConverters(program.path());

    EXPECT_EQ(signalThatEnded(first), SIGKILL);
    EXPECT_EQ(signalThatEnded(second), SIGKILL);
    EXPECT_FALSE(platform::isProgramRunning(program.path()));
}

TEST(ProcessControlTest, LeavesProgramsOfTheSameOrASimilarNameElsewhere) {
    // A user's own program called conv, started from another folder, is not a converter of
    // this program, and neither are names that merely contain the converter's.
    test::NamedFakeConv converter("conv");
    test::NamedFakeConv sameName("conv");
    test::NamedFakeConv longer("conv2");
    ChildProcess ours = converter.start({"sleep:60000"});
    ChildProcess stranger = sameName.start({"sleep:60000"});
    ChildProcess similar = longer.start({"sleep:60000"});

    endConverters(converter.path());

    EXPECT_EQ(signalThatEnded(ours), SIGKILL);
    EXPECT_EQ(signalThatEnded(stranger), SIGTERM);
    EXPECT_EQ(signalThatEnded(similar), SIGTERM);
}

TEST(ProcessControlTest, NothingStartedThroughThePathChangesNothing) {
    test::NamedFakeConv bystanderProgram;
    ChildProcess bystander = bystanderProgram.start({"sleep:60000"});

    endConverters(test::NamedFakeConv().path());
    endConverters("");

    EXPECT_EQ(signalThatEnded(bystander), SIGTERM);
}

} // namespace
} // namespace sonvark::engine
