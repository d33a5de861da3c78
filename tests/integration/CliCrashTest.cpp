// The command-line program killed outright in the middle of writing pieces with the real
// converter, as a crash or a power cut would end it: it cannot clean up, yet no piece under a
// final name is shorter than planned, since pieces take their final names only once complete;
// and the next run that writes into the folder removes what the killed one left.

#include "MediaCorpus.h"
#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <csignal>

namespace sonvark::test {
namespace {

class CliCrashTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& folder : {input, temporary, config, scratch.string()}) {
            fs::create_directories(folder);
        }
        // Long enough that the converter is still writing its pieces when it is seen to have
        // begun them, at least on all but the fastest machines.
        const auto made = runProgram(
            {SONVARK_FFMPEG, "-v", "error", "-y", "-f", "lavfi", "-i",
             "anoisesrc=duration=" + std::to_string(kInputSeconds) + ":sample_rate=44100", "-ac",
             "2", input + "/long.wav"},
            scratch);
        ASSERT_EQ(made.status, 0) << made.err;
        makeTone(fs::path(input) / "short.wav", scratch, "2");
    }

    std::vector<std::string> arguments(const std::string& file) const {
        std::vector<std::string> command =
            cliSettings("mp3", std::to_string(kPieceSeconds) + "s", output);
        command.insert(command.begin(), SONVARK_CLI);
        command.push_back(file);
        return command;
    }

    std::map<std::string, std::string> environment() const {
        return {{"TMPDIR", temporary}, {"XDG_CONFIG_HOME", config}};
    }

    static constexpr int kInputSeconds = 295;
    static constexpr int kPieceSeconds = 30;

    TempTree tree;
    const std::string input = tree / "in";
    const std::string output = tree / "out";
    const std::string temporary = tree / "tmp";
    const std::string config = tree / "config";
    const fs::path scratch = tree.root() / "scratch";
};

TEST_F(CliCrashTest, AKilledRunLeavesNoShortPieceAndTheNextRunRemovesItsLeftovers) {
    const pid_t pid = startProgram(arguments(input + "/long.wav"), environment());
    const std::string leftover = ".sonvark-" + std::to_string(pid) + "-";
    // The converter has begun writing the pieces.
    ASSERT_TRUE(waitFor([&] {
        const auto names = namesIn(output);
        return std::any_of(names.begin(), names.end(),
                           [&](const std::string& name) { return name.starts_with(leftover); });
    }));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // Every piece under a final name is whole: 30 seconds, the last one the rest.
    const std::vector<std::string> afterKill = namesIn(output);
    EXPECT_EQ(shortPieces(output, "long", ".mp3", kPieceSeconds, kInputSeconds, scratch),
              std::vector<std::string>{});

    // The next run into the folder removes the killed run's temporary pieces once its
    // converter is gone too, and writes its own.
    const std::string converterLink = temporary + "/sonvark-" + std::to_string(::getuid()) +
                                      "-cli-" + std::to_string(pid) + "/svcli" +
                                      std::to_string(pid);
    EXPECT_TRUE(waitFor([&] { return !platform::isProgramRunning(converterLink); }))
        << "the converter runs on";
    platform::killProgram(converterLink);
    const ProgramResult result =
        runProgram(arguments(input + "/short.wav"), scratch, fs::current_path(), environment());
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    const std::vector<std::string> afterNext = namesIn(output);
    for (const std::string& name : afterNext) {
        EXPECT_FALSE(name.starts_with(".sonvark-")) << name;
    }
    EXPECT_NE(std::find(afterNext.begin(), afterNext.end(), "short00000.mp3"), afterNext.end());
    // The complete pieces of the killed run stay as they were.
    for (const std::string& name : afterKill) {
        if (!name.starts_with(".")) {
            EXPECT_NE(std::find(afterNext.begin(), afterNext.end(), name), afterNext.end()) << name;
        }
    }
}

} // namespace
} // namespace sonvark::test
