// The window's program killed outright in the middle of a run with the real converter, alone
// (its converter is then ended by the system, as the program asked when it started it) or
// together with its converter (a crash or a power cut): no piece under a final name is shorter
// than planned, and no converter runs on. The window runs as a process of its own, with a list
// and a run started by a click (see tests/app/windowrun), on Qt's offscreen platform.

#include "MediaCorpus.h"
#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <csignal>

namespace sonvark::test {
namespace {

#ifdef SONVARK_WINDOW_RUN

TEST(WindowKillTest, AKilledWindowLeavesNoShortPieceAndNoConverter) {
    // Long enough that the converter is still writing its pieces when it is seen to have begun
    // them; the window's own settings cut 30-second MP3 pieces.
    constexpr int kInputSeconds = 295;
    constexpr int kPieceSeconds = 30;
    TempTree inputs;
    const fs::path scratch = inputs.root() / "scratch";
    fs::create_directories(scratch);
    const std::string input = inputs / "long.wav";
    const auto made =
        runProgram({SONVARK_FFMPEG, "-v", "error", "-y", "-f", "lavfi", "-i",
                    "anoisesrc=duration=" + std::to_string(kInputSeconds) + ":sample_rate=44100",
                    "-ac", "2", input},
                   scratch);
    ASSERT_EQ(made.status, 0) << made.err;

    for (const bool withConverter : {false, true}) {
        SCOPED_TRACE(withConverter ? "killed with its converter" : "killed alone");
        TempTree tree;
        const std::string program = tree / "program";
        const std::string converter = program + "/data/conv";
        const std::string output = tree / "out";
        const std::string staging = tree / "staging";
        for (const std::string& folder : {program + "/data", output, staging, tree / "tmp"}) {
            fs::create_directories(folder);
        }
        fs::permissions(staging, fs::perms::owner_all);
        fs::create_symlink(SONVARK_FFMPEG, converter);

        const int err = ::open((scratch / "window.err").c_str(),
                               O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const pid_t pid = startProgram({SONVARK_WINDOW_RUN, input},
                                       {{"QT_QPA_PLATFORM", "offscreen"},
                                        {"SONVARK_PROGRAM_FOLDER", program},
                                        {"SONVARK_STAGING_FOLDER", staging},
                                        {"SONVARK_LOCK_PATH", tree / "sonvark.lock"},
                                        {"SONVARK_OUTPUT_FOLDER", output},
                                        {"XDG_CONFIG_HOME", tree / "config"},
                                        {"TMPDIR", tree / "tmp"}},
                                       -1, err);
        ::close(err);
        // The converter runs and has begun writing the pieces under their temporary names; a
        // window that ended on its own ends the wait as well.
        int status = 0;
        bool ended = false;
        const bool begun = waitFor([&] {
            ended = ::waitpid(pid, &status, WNOHANG) == pid;
            const auto names = namesIn(output);
            return ended || (platform::isProgramRunning(converter) &&
                             std::any_of(names.begin(), names.end(), [](const std::string& name) {
                                 return name.starts_with(".sonvark-");
                             }));
        });
        ::kill(pid, SIGKILL);
        if (withConverter) {
            platform::killProgram(converter);
        }
        if (!ended) {
            ::waitpid(pid, &status, 0);
        }
        ASSERT_TRUE(begun && !ended) << readWhole(scratch / "window.err");
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

        EXPECT_TRUE(waitFor([&] { return !platform::isProgramRunning(converter); }))
            << "the converter runs on";
        // A converter that did run on goes with the failed test.
        platform::killProgram(converter);

        // Every piece under a final name is whole: 30 seconds, the last one the rest.
        EXPECT_EQ(shortPieces(output, "long", ".mp3", kPieceSeconds, kInputSeconds, scratch),
                  std::vector<std::string>{});
    }
}

#endif

} // namespace
} // namespace sonvark::test
