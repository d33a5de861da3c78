#include "engine/process/ConsoleRunner.h"

#include "../support/NamedFakeConv.h"
#include "platform/ProcessList.h"

#include <csignal>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace sonvark::engine {
namespace {

CommandLine fake(std::vector<std::string> actions) {
    actions.insert(actions.begin(), SONVARK_FAKECONV);
    return CommandLine{std::move(actions)};
}

pid_t pidIn(const std::string& text) {
    const size_t at = text.find("pid:");
    return at == std::string::npos ? -1 : static_cast<pid_t>(std::stol(text.substr(at + 4)));
}

// A runner whose looks the test drives itself, as the window's timer would. The watched
// converter path belongs to this test alone, so only the test's own processes can keep a
// command running.
class ConsoleRunnerTest : public ::testing::Test {
protected:
    ConsoleRunnerTest() : runner(*codePage, watched) {
        watched.programPath = watchedProgram.path();
    }

    // Starts the command and looks at it, waiting as long as each look asks, until it is over.
    // afterLook runs after every look that has not ended the command. Every piece of output is
    // kept in the order it came.
    CommandResult drive(const CommandLine& command,
                        const std::function<void(const CommandLook&)>& afterLook = {}) {
        CommandLook look = runner.start(command);
        for (;;) {
            if (!look.output.empty()) {
                pieces.push_back(look.output);
            }
            if (look.result) {
                return std::move(*look.result);
            }
            ++looksWhileRunning;
            if (afterLook) {
                afterLook(look);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(look.nextLookMilliseconds));
            look = runner.tick();
        }
    }

    std::string receivedText() const {
        std::string all;
        for (const std::string& piece : pieces) {
            all += piece;
        }
        return all;
    }

    std::unique_ptr<platform::CodePage> codePage = platform::makeUtf8CodePage();
    test::NamedFakeConv watchedProgram;
    WatchedConverter watched;
    ConsoleRunner runner;
    std::vector<std::string> pieces;
    int looksWhileRunning = 0;
};

TEST_F(ConsoleRunnerTest, StartFailuresComeBackAtOnceWithTheirMessage) {
    struct Case {
        CommandLine command;
        std::string message;
        Failure::Kind kind;
    };
    const Case cases[] = {
        {CommandLine{}, "Command Line empty", Failure::Kind::EmptyCommand},
        {CommandLine{{"", "-i"}}, "Command Line empty", Failure::Kind::EmptyCommand},
        {CommandLine{{"/nonexistent/data/conv", "-i", "x"}}, "File or command not found",
         Failure::Kind::ConverterNotFound},
    };
    for (const Case& c : cases) {
        const CommandLook look = runner.start(c.command);
        ASSERT_TRUE(look.result.has_value()) << c.message;
        ASSERT_FALSE(look.result->has_value()) << "nothing ran, so nothing ended";
        EXPECT_EQ(look.result->error().kind, c.kind);
        EXPECT_EQ(look.output, "");
        EXPECT_FALSE(runner.running());
        const auto message = startFailureMessage(look.result->error());
        ASSERT_TRUE(message.has_value()) << c.message;
        EXPECT_EQ(message->text, c.message);
        EXPECT_EQ(message->title, "Sonvark");
        EXPECT_EQ(message->icon, MessageIcon::Error);
    }
    const auto pipe = startFailureMessage(commandStartFailure(Failure::Kind::PipeFailed, 24));
    ASSERT_TRUE(pipe.has_value());
    EXPECT_EQ(pipe->text, "CreatePipe failed. Error: 24");
    // A failure of another kind than a start has no start message.
    EXPECT_FALSE(
        startFailureMessage({Failure::Kind::AmrEncoding, "x.amr: the encoder gave no frame."})
            .has_value());
    // A runner that never ran looks at nothing.
    EXPECT_FALSE(runner.tick().result.has_value());
}

TEST_F(ConsoleRunnerTest, ARunningCommandHandsBackControlAfterEveryLook) {
    // The child stays until the test has been handed back control a few times, however busy
    // the machine is; then the test ends it (again at every look, in case the child had not
    // yet become the program the first time).
    test::NamedFakeConv silent;
    const CommandLine command{{silent.path(), "sleep:60000"}};
    std::vector<int> asked;
    const CommandResult result = drive(command, [&](const CommandLook& look) {
        asked.push_back(look.nextLookMilliseconds);
        if (asked.size() >= 12) {
            platform::killProgram(silent.path());
        }
    });
    EXPECT_EQ(runner.commandLine().arguments, command.arguments);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->exitStatus.has_value()) << "ended by a signal";
    EXPECT_EQ(result->output, "");
    EXPECT_FALSE(runner.running());
    // While nothing arrives the runner asks to be called again in slices of 10 ms.
    ASSERT_GE(asked.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(asked[i], 10) << i;
    }
}

TEST_F(ConsoleRunnerTest, OutputArrivesWhileTheCommandStillRuns) {
    test::NamedFakeConv talker;
    bool seenWhileRunning = false;
    const CommandResult result =
        drive({{talker.path(), "print:first line\\n", "sleep:60000"}}, [&](const CommandLook&) {
            if (receivedText() == "first line\n") {
                seenWhileRunning = true;
                platform::killProgram(talker.path());
            }
        });
    EXPECT_TRUE(seenWhileRunning);
    EXPECT_EQ(result->output, "first line\n");
}

TEST_F(ConsoleRunnerTest, OutputOfBothStreamsArrivesWholeAndBeforeTheEnd) {
    const CommandResult result = drive(fake(
        {"print:first\\n", "eprint:problem\\n", "sleep:120", "print:said just before the end\\n"}));
    const std::string expected = "first\nproblem\nsaid just before the end\n";
    EXPECT_EQ(result->output, expected);
    EXPECT_EQ(receivedText(), expected);
    EXPECT_EQ(result->exitStatus, std::optional<int>(0));
}

TEST_F(ConsoleRunnerTest, LongOutputComesInPiecesOfAtMost1024BytesWithNothingLost) {
    std::string expected;
    for (int n = 0; n < 5000; ++n) {
        expected += static_cast<char>('0' + n % 10);
    }
    expected += "\nend\n";
    std::string passedOn;
    const CommandResult result =
        runner.runToEnd(fake({"fill:5000", "print:\\nend\\n"}), [&](const std::string& piece) {
            passedOn += piece;
            pieces.push_back(piece);
        });
    EXPECT_EQ(result->output, expected);
    EXPECT_EQ(passedOn, expected);
    EXPECT_GE(pieces.size(), 5u);
    for (const std::string& piece : pieces) {
        EXPECT_LE(piece.size(), 1024u);
    }
}

TEST_F(ConsoleRunnerTest, CharacterCutByThePieceLimitArrivesWhole) {
    std::string expected;
    for (int n = 0; n < 1023; ++n) {
        expected += static_cast<char>('0' + n % 10);
    }
    expected += "éé歌\n";
    EXPECT_EQ(drive(fake({"fill:1023", "print:éé歌\\n"}))->output, expected);
    EXPECT_EQ(receivedText(), expected);
}

TEST_F(ConsoleRunnerTest, KeepsTheExitStatusAndCanRunAgain) {
    const CommandResult failing = drive(fake({"print:failing\\n", "exit:3"}));
    EXPECT_EQ(failing->exitStatus, std::optional<int>(3));
    EXPECT_EQ(failing->output, "failing\n");

    const CommandResult quiet = drive(fake({"exit:0"}));
    EXPECT_EQ(quiet->exitStatus, std::optional<int>(0));
    EXPECT_EQ(quiet->output, "") << "the output of the command before is not carried over";
}

TEST_F(ConsoleRunnerTest, ChildEndedBySignalHasNoExitStatusAndLeavesNoZombie) {
    pid_t pid = -1;
    const CommandResult result = drive(fake({"pid", "sleep:60000"}), [&](const CommandLook&) {
        if (pid <= 0) {
            pid = pidIn(receivedText());
            if (pid > 0) {
                kill(pid, SIGKILL);
            }
        }
    });
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->exitStatus.has_value());
    EXPECT_FALSE(test::processState(pid).has_value()) << "the child must have been reaped";
}

TEST_F(ConsoleRunnerTest, AnotherProcessOfTheWatchedConverterKeepsTheCommandRunning) {
    // A process the runner did not start, started through the watched converter's path.
    platform::ChildProcess stranger = watchedProgram.start({"sleep:60000"});

    int looksAfterOurChildSpoke = 0;
    bool strangerEnded = false;
    const CommandResult result = drive(fake({"print:done\\n"}), [&](const CommandLook&) {
        if (receivedText().find("done") == std::string::npos || strangerEnded) {
            return;
        }
        if (++looksAfterOurChildSpoke == 8) {
            kill(stranger.pid(), SIGKILL);
            strangerEnded = true;
        }
    });
    // The end came only after the stranger had been ended.
    EXPECT_EQ(result->exitStatus, std::optional<int>(0));
    EXPECT_TRUE(strangerEnded);
    EXPECT_GE(looksAfterOurChildSpoke, 8);
    (void)stranger.waitForExit(); // only reaped, so that no zombie outlives the test
}

TEST_F(ConsoleRunnerTest, AProgramOfTheSameNameFromAnotherFolderDoesNotHoldTheEnd) {
    // The user's own program that happens to carry the converter's name. Were it waited for,
    // the command would end only with it, a minute later, and it would no longer be running.
    test::NamedFakeConv elsewhere(watchedProgram.name());
    platform::ChildProcess stranger = elsewhere.start({"sleep:60000"});

    EXPECT_TRUE(drive(fake({"print:done\\n"})).has_value());

    kill(stranger.pid(), SIGTERM);
    const auto status = stranger.waitForExit();
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->kind, platform::ExitStatus::Kind::Signalled) << "it ran on to its end";
    EXPECT_EQ(status->value, SIGTERM);
}

TEST_F(ConsoleRunnerTest, CommandLineKeepsTheFormItWasHandedOverIn) {
    const auto westernEuropean = platform::makeWindows1252CodePage();
    ConsoleRunner runner1252(*westernEuropean, watched);
    const CommandResult result = runner1252.runToEnd(fake({"args", "café 歌"}));
    ASSERT_EQ(runner1252.commandLine().arguments.size(), 3u);
    EXPECT_EQ(runner1252.commandLine().arguments[2], "café ?");
    ASSERT_TRUE(result.has_value());
}

} // namespace
} // namespace sonvark::engine
