// The command-line program, run as the user runs it: a separate process with real files and
// the real converter. Every run passes every setting, so that a setup.ini beside the built
// program (which the program only reads) cannot change what is tested. TMPDIR and
// XDG_CONFIG_HOME point into the test's own tree, so the program's working folder is made and
// removed there and the user's own settings are never read.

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
        return runProgram(arguments, scratch, working,
                          {{"TMPDIR", temporary}, {"XDG_CONFIG_HOME", tree / "config"}});
    }

    // All settings given, so that nothing depends on a stored setup.ini.
    std::vector<std::string> settings(const std::string& format) const {
        return cliSettings(format, "1s", output);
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
    const auto pieces = namesIn(output);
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
    EXPECT_EQ(namesIn(temporary), std::vector<std::string>{});
    EXPECT_EQ(namesIn(working), std::vector<std::string>{});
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
    // Each failure is told once, in the summary: neither the progress lines nor the error
    // stream repeat it.
    EXPECT_EQ(result.err.find(input + "/notes.txt"), std::string::npos) << result.err;
    const std::string notesEntry = "\n  " + input + "/notes.txt\n    ";
    const size_t notesListed = result.out.find(notesEntry);
    ASSERT_NE(notesListed, std::string::npos);
    const size_t reasonStart = notesListed + notesEntry.size();
    const std::string notesReason =
        result.out.substr(reasonStart, result.out.find('\n', reasonStart) - reasonStart);
    ASSERT_FALSE(notesReason.empty());
    EXPECT_EQ(result.out.find(notesReason), reasonStart) << result.out;
    // A name with a line end stays on one line of output.
    EXPECT_NE(result.out.find(input + "/new?line.wav: converted"), std::string::npos) << result.out;
    for (const char* piece : {"one00000.mp3", "$(touch x)00000.mp3", "new\nline00000.mp3",
                              "音乐 🎵00000.mp3", "track00000.mp3", "-dash00000.mp3"}) {
        EXPECT_TRUE(fs::exists(fs::path(output) / piece)) << piece;
    }

    EXPECT_EQ(differences(inputs, snapshotTree(input)), std::vector<std::string>{});
    EXPECT_EQ(namesIn(working), std::vector<std::string>{"-dash.wav"});
    EXPECT_EQ(namesIn(temporary), std::vector<std::string>{});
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
        {{"--format", "xyz", file},
         "use one of mp3, wma, ogg, wav, flac, ac3, aac, amr, mpg or original"},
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
        EXPECT_EQ(namesIn(temporary), std::vector<std::string>{});
    }
}

TEST_F(CliTest, HelpAndVersionExitZero) {
    const ProgramResult help = cli({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: sonvark-cli"), std::string::npos);
    // The settings file named is the one in the settings folder the environment points at.
    EXPECT_NE(help.out.find(tree / "config/sonvark/setup.ini"), std::string::npos) << help.out;
    EXPECT_NE(help.out.find("Exit status"), std::string::npos);

    const ProgramResult version = cli({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("sonvark-cli ")) << version.out;
}

// A folder of names that were lost or confused, and of entries that blocked the run: the twin
// that differs only by a trailing blank, names that are not UTF-8 (a file and a folder), a
// FIFO, a link to a FIFO and links to endless devices. Every regular file converts under its
// own bytes, the rest is named and left out without a hang, and an output folder whose name is
// not UTF-8 receives the pieces.
TEST_F(CliTest, FolderOfHostileNamesConvertsEachRegularFileOnceUnderItsOwnBytes) {
    const fs::path in = fs::path(input) / "hostile";
    fs::create_directories(in / "dir\xe9");
    const std::string wave = readWhole(fs::path(input) / "one.wav");
    for (const char* name : {"b.wav", "b.wav ", "caf\xe9.wav", "dir\xe9/x.wav"}) {
        writeWhole(in / name, wave);
    }
    ASSERT_EQ(::mkfifo((in / "pipe.wav").c_str(), 0600), 0);
    fs::create_symlink(in / "pipe.wav", in / "pipe-link.wav");
    fs::create_symlink("/dev/zero", in / "z.mp3");
    fs::create_symlink("/dev/urandom", in / "r.mp3");
    const TreeSnapshot inputs = snapshotTree(in.string());
    const std::string latin1Output = output + "\xe9";

    auto arguments = settings("mp3");
    arguments.back() = latin1Output;
    arguments.push_back(in.string());
    const ProgramResult result = cli(arguments);

    EXPECT_EQ(result.status, 1) << result.out << result.err;
    EXPECT_NE(result.out.find("Converted: 4 of 8 files\n"), std::string::npos) << result.out;
    for (const char* name : {"pipe.wav", "pipe-link.wav", "z.mp3", "r.mp3"}) {
        EXPECT_NE(result.out.find("\n  " + (in / name).string() + "\n    Not a regular file.\n"),
                  std::string::npos)
            << name << "\n"
            << result.out;
        EXPECT_EQ(result.out.find((in / name).string() + ": converted"), std::string::npos);
    }
    for (const char* name : {"b.wav", "b.wav ", "caf\xe9.wav", "dir\xe9/x.wav"}) {
        EXPECT_NE(result.out.find((in / name).string() + ": converted, "), std::string::npos)
            << name << "\n"
            << result.out;
    }
    EXPECT_GE(namesIn(latin1Output).size(), 4u);
    EXPECT_EQ(namesIn(output), std::vector<std::string>{});
    EXPECT_EQ(differences(inputs, snapshotTree(in.string())), std::vector<std::string>{});
}

// Given directly, a FIFO or a link to a device is refused at once with its name, the good file
// beside it still converts, and the exit status tells that not everything was done.
TEST_F(CliTest, NonRegularInputsAreRefusedByNameWithoutBlocking) {
    const std::string fifo = input + "/pipe.wav";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = input + "/z.mp3";
    fs::create_symlink("/dev/zero", zero);

    auto arguments = settings("mp3");
    for (const std::string& name : {fifo, input + "/one.wav", zero, std::string("/dev/urandom")}) {
        arguments.push_back(name);
    }
    const ProgramResult result = cli(arguments);

    EXPECT_EQ(result.status, 1) << result.out << result.err;
    for (const std::string& refused : {fifo, zero, std::string("/dev/urandom")}) {
        EXPECT_NE(result.out.find("\n  " + refused + "\n    Not a regular file.\n"),
                  std::string::npos)
            << result.out;
    }
    EXPECT_NE(result.out.find("Converted: 1 of 4 files\n"), std::string::npos) << result.out;
    const auto pieces = namesIn(output);
    ASSERT_FALSE(pieces.empty());
    for (const auto& piece : pieces) {
        EXPECT_TRUE(piece.starts_with("one0")) << piece;
    }
}

// Titles and names that the system or a player would choke on: a title beyond Linux's limit of
// 128 KiB on one argument (and one just under it) is shortened to 1,000 characters, a title
// ending in CR LF loses them, and a base name of 250 bytes, whose piece names would pass the
// file system's 255, is shortened so that they fit, and the file's line says so.
TEST_F(CliTest, OverlongTitlesAndNamesAreShortenedAndControlCharactersDropped) {
    struct Case {
        std::string name;
        std::string title;
        std::string piecesTitle;
    };
    const std::string longName(250, 'n');
    const Case cases[] = {
        {"t127.mp3", std::string(127 * 1024, 'a'), std::string(1000, 'a')},
        {"t129.mp3", std::string(129 * 1024, 'b'), std::string(1000, 'b')},
        {"crlf.mp3", "My Talk\r\n", "My Talk"},
        {longName + ".mp3", "", longName},
    };
    auto arguments = settings("mp3");
    for (const Case& c : cases) {
        // A value this long cannot go on a command line either: it reaches the converter in a
        // metadata file.
        const fs::path metadata = scratch / "metadata.txt";
        writeWhole(metadata, ";FFMETADATA1\n" + (c.title.empty() ? "" : "title=" + c.title) + "\n");
        const auto made =
            runProgram({SONVARK_FFMPEG, "-v", "error", "-y", "-i", input + "/one.wav", "-i",
                        metadata.string(), "-map_metadata", "1", input + "/" + c.name},
                       scratch);
        ASSERT_EQ(made.status, 0) << made.err;
        arguments.push_back(input + "/" + c.name);
    }
    const ProgramResult result = cli(arguments);

    EXPECT_EQ(result.status, 0) << result.out << result.err;
    const auto pieces = namesIn(output);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        const std::string base = c.name.substr(0, c.name.size() - 4);
        const auto first = std::find_if(pieces.begin(), pieces.end(), [&](const std::string& p) {
            return p.ends_with("00001.mp3") && base.starts_with(p.substr(0, p.size() - 9));
        });
        ASSERT_NE(first, pieces.end());
        EXPECT_LE(first->size(), 255u);
        const auto probed =
            runProgram({SONVARK_FFPROBE, "-v", "error", "-show_entries", "format_tags=title", "-of",
                        "default=nw=1:nk=1", output + "/" + *first},
                       scratch);
        EXPECT_EQ(probed.out, c.piecesTitle + " (2/2)\n");
    }
    const std::string shortened = "is too long for its pieces' names";
    EXPECT_NE(result.out.find(longName + ".mp3: converted"), std::string::npos) << result.out;
    EXPECT_EQ(result.out.find(shortened), result.out.rfind(shortened)) << "only that file";
    EXPECT_NE(result.out.find(shortened), std::string::npos) << result.out;
}

// Every file that could be found converts, yet the run ends with status 1 and names the folder
// it could not read: "all converted" would hide the files inside it.
TEST_F(CliTest, AnUnreadableFolderIsNamedAndTheRunExitsOne) {
    const fs::path in = fs::path(input) / "tree";
    fs::create_directories(in / "open");
    fs::create_directories(in / "locked");
    const std::string wave = readWhole(fs::path(input) / "one.wav");
    writeWhole(in / "open" / "a.wav", wave);
    writeWhole(in / "locked" / "b.wav", wave);
    ::chmod((in / "locked").c_str(), 0);
    if (::access((in / "locked").c_str(), R_OK) == 0) {
        ::chmod((in / "locked").c_str(), 0700);
        GTEST_SKIP() << "this process reads folders without permissions (it runs as root)";
    }

    auto arguments = settings("mp3");
    arguments.push_back(in.string());
    const ProgramResult result = cli(arguments);
    ::chmod((in / "locked").c_str(), 0700);

    EXPECT_EQ(result.status, 1) << result.out << result.err;
    const std::string locked = (in / "locked").string();
    EXPECT_NE(result.out.find("Converted: 1 of 1 file\n"), std::string::npos) << result.out;
    EXPECT_NE(result.out.find("Folders not searched: 1\n  " + locked +
                              "\n    could not be read: Permission denied\n"),
              std::string::npos)
        << result.out;
}

} // namespace
} // namespace sonvark::test
