// Two command-line programs that convert files of one base name into one folder at the same
// time: each gets a complete set of pieces under a name of its own, since a set's names are
// reserved in the folder for the process writing them, and the other one takes the "(2)" name.

#include "MediaCorpus.h"

#include <gtest/gtest.h>

#include <csignal>

namespace sonvark::test {
namespace {

TEST(CliSharedFolderTest, TwoProgramsIntoOneFolderEachWriteACompleteSet) {
    TempTree tree;
    const fs::path scratch = tree.root() / "scratch";
    const std::string output = tree / "out";
    for (const fs::path& folder : {tree.root() / "in" / "x", tree.root() / "tmp", scratch}) {
        fs::create_directories(folder);
    }
    makeTone(tree.root() / "in" / "a.wav", scratch, "3.5");
    makeTone(tree.root() / "in" / "x" / "a.wav", scratch, "2.5");
    const std::map<std::string, std::string> environment = {
        {"TMPDIR", (tree.root() / "tmp").string()}, {"XDG_CONFIG_HOME", scratch.string()}};
    const auto arguments = [&](const fs::path& input) {
        std::vector<std::string> command = cliSettings("mp3", "1s", output);
        command.insert(command.begin(), SONVARK_CLI);
        command.push_back(input.string());
        return command;
    };

    // The first program is held still as soon as it has reserved its set, so that the second
    // one runs from start to end while the first is in the middle of its file.
    const pid_t first = startProgram(arguments(tree.root() / "in" / "a.wav"), environment);
    ASSERT_TRUE(waitFor([&] { return fs::exists(fs::path(output) / ".sonvark-set-a.mp3"); }));
    ::kill(first, SIGSTOP);
    const ProgramResult second = runProgram(arguments(tree.root() / "in" / "x" / "a.wav"), scratch,
                                            fs::current_path(), environment);
    ::kill(first, SIGCONT);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_EQ(second.status, 0) << second.out << second.err;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    // 3.5 and 2.5 seconds in 1-second pieces, a rest under a second joining the last one; no
    // reservation or temporary file stays.
    EXPECT_EQ(namesIn(output),
              (std::vector<std::string>{"a (2)00000.mp3", "a (2)00001.mp3", "a00000.mp3",
                                        "a00001.mp3", "a00002.mp3"}));
}

} // namespace
} // namespace sonvark::test
