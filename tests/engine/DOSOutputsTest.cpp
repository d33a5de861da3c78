#include "engine/DOSOutputs.h"

#include "../support/NamedFakeConv.h"
#include "../support/TestHost.h"
#include "platform/ProcessList.h"

#include <csignal>
#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

using Outcome = DOSOutputs::Outcome;

CommandLine fake(std::vector<std::string> actions) {
    actions.insert(actions.begin(), SONVARK_FAKECONV);
    return CommandLine{std::move(actions)};
}

pid_t pidIn(const std::string& text) {
    const size_t at = text.find("pid:");
    return at == std::string::npos ? -1 : static_cast<pid_t>(std::stol(text.substr(at + 4)));
}

// A runner whose events are written down in the order they came. The watched converter path
// belongs to this test alone, so only the test's own processes can keep a command running.
class DOSOutputsTest : public ::testing::Test {
protected:
    DOSOutputsTest() : runner(host, *codePage, watched) {
        watched.programPath = watchedProgram.path();
        runner.onReceiveOutputs = [this](const std::string& piece) {
            events.push_back("out:" + piece);
        };
        runner.onCommandOver = [this] { events.push_back("over"); };
    }

    std::string receivedText() const {
        std::string all;
        for (const std::string& event : events) {
            if (event.rfind("out:", 0) == 0) {
                all += event.substr(4);
            }
        }
        return all;
    }

    test::TestHost host;
    std::unique_ptr<platform::CodePage> codePage = platform::makeUtf8CodePage();
    test::NamedFakeConv watchedProgram;
    WatchedConverter watched;
    DOSOutputs runner;
    std::vector<std::string> events;
};

TEST_F(DOSOutputsTest, StartFailuresAreShownOnceWithNoEventAndAnEmptyResult) {
    struct Case {
        CommandLine command;
        std::string message;
        Outcome outcome;
    };
    const Case cases[] = {
        {CommandLine{}, "Command Line empty", Outcome::EmptyCommand},
        {CommandLine{{"", "-i"}}, "Command Line empty", Outcome::EmptyCommand},
        {CommandLine{{"/nonexistent/data/conv", "-i", "x"}}, "File or command not found",
         Outcome::NotFound},
    };
    for (const Case& c : cases) {
        host.messages.clear();
        runner.setCommandLine(c.command);
        EXPECT_EQ(runner.executeCommand(), "");
        ASSERT_EQ(host.messages.size(), 1u) << c.message;
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].title, "Sonvark");
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Error);
        EXPECT_EQ(runner.lastOutcome(), c.outcome);
        EXPECT_FALSE(runner.lastExitStatus().has_value());
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(DOSOutputsTest, SilentChildGivesOnlyCommandOverWhilePollingEvery50Ms) {
    // The child stays until the runner has waited a few slices for it, however busy the
    // machine is; then the test ends it (again at every look, in case the child had not yet
    // become the program the first time).
    test::NamedFakeConv silent;
    host.onEvents = [&] {
        if (host.waitCalls >= 12) {
            platform::killProgram(silent.path());
        }
    };
    const CommandLine command{{silent.path(), "sleep:60000"}};
    EXPECT_EQ(runner.executeCommand(command), "");
    EXPECT_EQ(runner.commandLine().arguments, command.arguments);
    EXPECT_EQ(events, std::vector<std::string>{"over"});
    EXPECT_EQ(runner.lastOutcome(), Outcome::Ended);
    EXPECT_FALSE(runner.lastExitStatus().has_value()) << "ended by a signal";
    EXPECT_TRUE(host.messages.empty());
    // Every cycle lets events be processed; while nothing arrives the runner waits in slices of
    // 10 ms, at most five between two looks, so events go on being processed meanwhile.
    EXPECT_GT(host.waitCalls, 0);
    EXPECT_EQ(host.waitedMilliseconds, 10 * host.waitCalls);
    EXPECT_GE(host.processEventsCalls, 2);
    EXPECT_LE(host.waitCalls, 5 * (host.processEventsCalls - 1));
}

TEST_F(DOSOutputsTest, OutputOfBothStreamsArrivesWholeAndBeforeCommandOver) {
    runner.setCommandLine(fake(
        {"print:first\\n", "eprint:problem\\n", "sleep:120", "print:said just before the end\\n"}));
    const std::string result = runner.executeCommand();
    const std::string expected = "first\nproblem\nsaid just before the end\n";
    EXPECT_EQ(result, expected);
    EXPECT_EQ(runner.outputs(), expected);
    EXPECT_EQ(receivedText(), expected);
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events.back(), "over");
    EXPECT_EQ(std::count(events.begin(), events.end(), "over"), 1);
}

TEST_F(DOSOutputsTest, LongOutputComesInPiecesOfAtMost1024BytesWithNothingLost) {
    runner.setCommandLine(fake({"fill:5000", "print:\\nend\\n"}));
    std::string expected;
    for (int n = 0; n < 5000; ++n) {
        expected += static_cast<char>('0' + n % 10);
    }
    expected += "\nend\n";
    EXPECT_EQ(runner.executeCommand(), expected);
    EXPECT_EQ(receivedText(), expected);
    EXPECT_GE(events.size(), 6u);
    for (const std::string& event : events) {
        if (event != "over") {
            EXPECT_LE(event.size() - 4, 1024u);
        }
    }
}

TEST_F(DOSOutputsTest, CharacterCutByThePieceLimitArrivesWhole) {
    runner.setCommandLine(fake({"fill:1023", "print:éé歌\\n"}));
    std::string expected;
    for (int n = 0; n < 1023; ++n) {
        expected += static_cast<char>('0' + n % 10);
    }
    expected += "éé歌\n";
    EXPECT_EQ(runner.executeCommand(), expected);
    EXPECT_EQ(receivedText(), expected);
}

TEST_F(DOSOutputsTest, KeepsTheExitStatusAndCanRunAgain) {
    runner.executeCommand(fake({"print:failing\\n", "exit:3"}));
    EXPECT_EQ(runner.lastExitStatus(), std::optional<int>(3));
    EXPECT_EQ(runner.outputs(), "failing\n");

    runner.executeCommand(fake({"exit:0"}));
    EXPECT_EQ(runner.lastExitStatus(), std::optional<int>(0));
    EXPECT_EQ(runner.outputs(), "") << "Outputs is cleared when a child starts";
    EXPECT_EQ(std::count(events.begin(), events.end(), "over"), 2);
}

TEST_F(DOSOutputsTest, ChildEndedBySignalHasNoExitStatusAndLeavesNoZombie) {
    pid_t pid = -1;
    runner.onReceiveOutputs = [&](const std::string& piece) {
        pid = pidIn(piece);
        if (pid > 0) {
            kill(pid, SIGKILL);
        }
    };
    runner.executeCommand(fake({"pid", "sleep:60000"}));
    ASSERT_GT(pid, 0);
    EXPECT_EQ(runner.lastOutcome(), Outcome::Ended);
    EXPECT_FALSE(runner.lastExitStatus().has_value());
    EXPECT_FALSE(test::processState(pid).has_value()) << "the child must have been reaped";
}

TEST_F(DOSOutputsTest, AnotherProcessOfTheWatchedConverterKeepsTheCommandRunning) {
    // A process the runner did not start, started through the watched converter's path.
    platform::ChildProcess stranger = watchedProgram.start({"sleep:60000"});

    int cyclesAfterOurChildEnded = 0;
    bool strangerEnded = false;
    bool overSeenBeforeStrangerEnded = false;
    host.onEvents = [&] {
        if (receivedText().find("done") == std::string::npos || strangerEnded) {
            return;
        }
        if (++cyclesAfterOurChildEnded == 8) {
            kill(stranger.pid(), SIGKILL);
            strangerEnded = true;
        }
    };
    runner.onCommandOver = [&] {
        events.push_back("over");
        overSeenBeforeStrangerEnded = !strangerEnded;
    };
    runner.executeCommand(fake({"print:done\\n"}));

    EXPECT_TRUE(strangerEnded);
    EXPECT_FALSE(overSeenBeforeStrangerEnded);
    EXPECT_GE(cyclesAfterOurChildEnded, 8);
    (void)stranger.waitForExit(); // only reaped, so that no zombie outlives the test
}

TEST_F(DOSOutputsTest, AProgramOfTheSameNameFromAnotherFolderDoesNotHoldTheEnd) {
    // The user's own program that happens to carry the converter's name. Were it waited for,
    // the command would end only with it, a minute later, and it would no longer be running.
    test::NamedFakeConv elsewhere(watchedProgram.name());
    platform::ChildProcess stranger = elsewhere.start({"sleep:60000"});

    runner.executeCommand(fake({"print:done\\n"}));

    EXPECT_EQ(runner.lastOutcome(), Outcome::Ended);
    EXPECT_EQ(events.back(), "over");
    kill(stranger.pid(), SIGTERM);
    const auto status = stranger.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->kind, platform::ExitStatus::Kind::Signalled) << "it ran on to its end";
    EXPECT_EQ(status->value, SIGTERM);
}

TEST_F(DOSOutputsTest, CommandLineKeepsTheFormItWasHandedOverIn) {
    const auto westernEuropean = platform::makeWindows1252CodePage();
    DOSOutputs runner1252(host, *westernEuropean, watched);
    runner1252.executeCommand(fake({"args", "café 歌"}));
    ASSERT_EQ(runner1252.commandLine().arguments.size(), 3u);
    EXPECT_EQ(runner1252.commandLine().arguments[2], "café ?");
    EXPECT_EQ(runner1252.lastOutcome(), Outcome::Ended);
}

} // namespace
} // namespace sonvark::engine
