// The command-line program, run as the user runs it: a separate process with real files and
// the real converter. Every run passes every setting, so that a setup.ini beside the built
// program (which the program only reads) cannot change what is tested. TMPDIR points into the
// test's own tree, so the program's working folder is made and removed there.

#include "MediaCorpus.h"

#include <gtest/gtest.h>

namespace sonvark::test {
namespace {

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(input);
        fs::create_directories(scratch);
        fs::create_directories(temporary);
        fs::create_directories(working);
        makeTone(fs::path(input) / "one.wav", scratch, "2");
        makeTone(fs::path(input) / "two.mp3", scratch, "2");
    }

    ProgramResult cli(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), SONVARK_CLI);
        return runProgram(arguments, scratch, working, {{"TMPDIR", temporary}});
    }

    // All settings given, so that nothing depends on a stored setup.ini.
    std::vector<std::string> settings(const std::string& format) const {
        return {"--format",   format,   "--bitrate", "128", "--rate",   "44100",
                "--channels", "stereo", "--split",   "1s",  "--output", output};
    }

    std::vector<std::string> piecesIn(const std::string& folder) const {
        std::vector<std::string> names;
        if (fs::exists(folder)) {
            for (const auto& entry : fs::directory_iterator(folder)) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TempTree tree;
    const std::string input = tree / "in";
    const std::string output = tree / "out";
    const std::string temporary = tree / "tmp";
    const std::string working = tree / "work";
    const fs::path scratch = tree.root() / "scratch";
};

TEST_F(CliTest, ConvertsTwoFilesIntoOggPiecesAndPrintsTheSummary) {
    const TreeSnapshot inputs = snapshotTree(input);
    auto arguments = settings("ogg");
    arguments.push_back(input + "/one.wav");
    arguments.push_back(input + "/two.mp3");
    const ProgramResult result = cli(arguments);

    EXPECT_EQ(result.status, 0) << result.out << result.err;
    const auto pieces = piecesIn(output);
    for (const char* expected : {"one00000.ogg", "one00001.ogg", "two00000.ogg", "two00001.ogg"}) {
        EXPECT_NE(std::find(pieces.begin(), pieces.end(), expected), pieces.end()) << expected;
    }
    for (const auto& piece : pieces) {
        EXPECT_TRUE(piece.ends_with(".ogg")) << piece;
        EXPECT_TRUE(probesAsAudio(fs::path(output) / piece, scratch)) << piece;
    }
    // Not a terminal: one finished line per file, nothing redrawn.
    EXPECT_NE(result.out.find(input + "/one.wav: converted, "), std::string::npos) << result.out;
    EXPECT_NE(result.out.find(input + "/two.mp3: converted, "), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find('\r'), std::string::npos);
    EXPECT_NE(result.out.find("Converted: 2 of 2 files\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Pieces written: " + std::to_string(pieces.size()) + "\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("Output folder: " + output + "\n"), std::string::npos);
    EXPECT_EQ(result.out.find("Failed"), std::string::npos);

    EXPECT_EQ(differences(inputs, snapshotTree(input)), std::vector<std::string>{});
    // The working folder was the program's own and is gone again.
    EXPECT_EQ(piecesIn(temporary), std::vector<std::string>{});
    EXPECT_EQ(piecesIn(working), std::vector<std::string>{});
}

TEST_F(CliTest, BadFilesAmongGoodOnesAreListedWithTheirReasonAndExitOne) {
    const fs::path in(input);
    writeWhole(in / "empty.mp3", "");
    writeWhole(in / "random.mp3", randomBytes(30000, 11));
    writeWhole(in / "notes.txt", "no sound here\n");
    const std::string wave = readWhole(in / "one.wav");
    writeWhole(in / "$(touch x).wav", wave);
    writeWhole(in / "new\nline.wav", wave);
    writeWhole(in / "-dash.wav", wave);
    writeWhole(in / "音乐 🎵.wav", wave);
    fs::create_directories(in / "album" / "cd1");
    writeWhole(in / "album" / "cd1" / "track.wav", wave);
    const TreeSnapshot inputs = snapshotTree(input);

    auto arguments = settings("mp3");
    for (const char* name : {"one.wav", "empty.mp3", "random.mp3", "notes.txt", "$(touch x).wav",
                             "new\nline.wav", "音乐 🎵.wav", "album"}) {
        arguments.push_back(input + "/" + name);
    }
    arguments.push_back(input + "/missing.mp3");
    // A relative name that starts with "-", given after "--" and read in the working folder.
    fs::copy_file(in / "-dash.wav", fs::path(working) / "-dash.wav");
    arguments.push_back("--");
    arguments.push_back("-dash.wav");
    const ProgramResult result = cli(arguments);

    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("Converted: 6 of 10 files\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Failed: 4\n"), std::string::npos) << result.out;
    for (const char* bad : {"empty.mp3", "random.mp3", "notes.txt", "missing.mp3"}) {
        const size_t listed = result.out.find("\n  " + input + "/" + bad + "\n    ");
        ASSERT_NE(listed, std::string::npos) << bad << "\n" << result.out;
        // The reason follows on its own line.
        const size_t reason = result.out.find("\n    ", listed + 1) + 5;
        EXPECT_NE(result.out[reason], '\n') << bad;
    }
    // The failures were also told on the error stream.
    EXPECT_NE(result.err.find(input + "/notes.txt"), std::string::npos) << result.err;
    // A name with a line end stays on one line of output.
    EXPECT_NE(result.out.find(input + "/new?line.wav: converted"), std::string::npos) << result.out;
    for (const char* piece : {"one00000.mp3", "$(touch x)00000.mp3", "new\nline00000.mp3",
                              "音乐 🎵00000.mp3", "track00000.mp3", "-dash00000.mp3"}) {
        EXPECT_TRUE(fs::exists(fs::path(output) / piece)) << piece;
    }

    EXPECT_EQ(differences(inputs, snapshotTree(input)), std::vector<std::string>{});
    EXPECT_EQ(piecesIn(working), std::vector<std::string>{"-dash.wav"});
    EXPECT_EQ(piecesIn(temporary), std::vector<std::string>{});
    for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
        EXPECT_NE(entry.path().filename(), "x") << entry.path();
    }
}

TEST_F(CliTest, UsageErrorsExitTwoAndConvertNothing) {
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    const std::string file = input + "/one.wav";
    const Case cases[] = {
        {{"--format", "xyz", file}, "use one of mp3, wma, ogg, wav, flac, ac3, aac, amr or mpg"},
        {{"--bitrate", "100", file}, "use one of 32, 48, 56"},
        {{"--frobnicate", file}, "unknown option \"--frobnicate\""},
        {{"--output", output}, "no files or folders to convert were given"},
        {{"--split", "0s", "--output", output, file},
         "The split length must be a whole number of seconds, at least 1."},
        {{"--split", "-5s", "--output", output, file},
         "The split length must be a whole number of seconds, at least 1."},
        {{"--split", "1e12", "--output", output, file}, "at most 2147483647 seconds"},
        {{"--split", "2147483648", "--output", output, file}, "at most 2147483647 seconds"},
        {{"--split", "35791395m", "--output", output, file}, "at most 2147483647 seconds"},
        {{"--split", "abc", "--output", output, file}, "--split: \"abc\" has no known unit"},
    };
    for (const auto& c : cases) {
        const ProgramResult result = cli(c.arguments);
        EXPECT_EQ(result.status, 2) << c.arguments[0] << "\n" << result.err;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_FALSE(fs::exists(output)) << c.arguments[0];
        EXPECT_EQ(piecesIn(temporary), std::vector<std::string>{});
    }
}

TEST_F(CliTest, HelpAndVersionExitZero) {
    const ProgramResult help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: sonvark-cli"), std::string::npos);
    EXPECT_NE(help.out.find(std::string(SONVARK_PROGRAM_DIR) + "/setup.ini"), std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);

    const ProgramResult version = cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("sonvark-cli ")) << version.out;
}

} // namespace
} // namespace sonvark::test
