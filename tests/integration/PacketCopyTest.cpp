#include "engine/ffmpeg/PacketCopy.h"
#include "../support/ShellCapture.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/PacketCopyPlan.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>

// The pieces that keep the input's audio, copied in the program's own process, against the
// same pieces written by the copying command the converter runs: for each kind of file, the
// same packets (give or take the one at a cut), the same length, the same tags and the same
// kind of header.
namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

using test::capture;
using test::valueIn;

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return out + "'";
}

std::string shellLine(const CommandLine& command) {
    std::string line;
    for (const std::string& argument : command.arguments) {
        line += shellQuoted(argument) + " ";
    }
    return line + "2>&1";
}

// What ffprobe says of a piece: its codec, packets, length and every tag, one "key=value" a
// line.
std::string described(const std::string& piece) {
    return capture(std::string(SONVARK_FFPROBE) +
                   " -v error -count_packets -select_streams a:0 -show_entries "
                   "stream=codec_name,sample_rate,channels,nb_read_packets:format=duration:"
                   "format_tags:stream_tags -of default=nw=1 " +
                   shellQuoted(piece));
}

std::set<std::string> tagLines(const std::string& description) {
    std::set<std::string> tags;
    std::istringstream lines(description);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("TAG:")) {
            tags.insert(line);
        }
    }
    return tags;
}

// The MP3 length header the muxer writes into a piece's first frame: "Xing", "Info" or none.
std::string lengthHeader(const std::string& piece) {
    std::ifstream file(piece, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), {});
    for (const char* name : {"Xing", "Info"}) {
        if (bytes.find(name) != std::string::npos &&
            bytes.find(name) < bytes.find("\xff\xfb") + 64) {
            return name;
        }
    }
    return "";
}

class PacketCopyIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        if (!copiesPacketsInProcess()) {
            GTEST_SKIP() << "this build leaves every copy to the converter's command";
        }
        std::string pattern = (fs::temp_directory_path() / "sonvark-copy-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directory(root / "command");
        fs::create_directory(root / "process");
    }
    void TearDown() override {
        if (!root.empty()) {
            fs::remove_all(root);
        }
    }

    fs::path make(const std::string& name, const std::string& arguments) const {
        const fs::path file = root / name;
        capture(std::string(SONVARK_FFMPEG) + " -v error " + arguments + " -y " +
                shellQuoted(file.string()));
        return file;
    }

    ConverterSettings settingsFor(const fs::path& input, const std::string& extension,
                                  const std::string& codec, const std::string& folder) const {
        ConverterSettings settings;
        settings.audio.format = settings::Format::original;
        settings.programFolder = SONVARK_PROGRAM_DIR;
        settings.input = input.string();
        settings.outputFolder = (root / folder).string();
        settings.keptExtension = extension;
        settings.keptCodec = codec;
        settings.temporaryPrefix = ".part-";
        return settings;
    }

    fs::path root;
};

TEST_F(PacketCopyIntegration, PiecesMatchTheCopyingCommandsForEveryLossyKind) {
    const std::string tone = "-f lavfi -i sine=frequency=440:duration=25.3:sample_rate=";
    const std::string tags = " -metadata title=Lecture -metadata artist=Someone -metadata "
                             "album=Term -metadata date=2020";
    struct Case {
        const char* name;
        std::string arguments;
        const char* extension;
        const char* codec;
    };
    const Case cases[] = {
        {"cbr.mp3", tone + "44100 -ac 2 -c:a libmp3lame -b:a 128k" + tags, "mp3", "mp3"},
        {"vbr.mp3", tone + "22050 -ac 1 -c:a libmp3lame -q:a 5" + tags, "mp3", "mp3"},
        {"tone.m4a", tone + "44100 -ac 2 -c:a aac -b:a 96k" + tags, "m4a", "aac"},
        {"tone.ogg", tone + "44100 -ac 2 -c:a libvorbis" + tags, "ogg", "vorbis"},
    };
    // The middle piece is cut at a time that falls inside a frame of every kind.
    const std::vector<PieceSpan> plan = {{0, 10030}, {10030, 9970}, {20000, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path input = make(c.name, c.arguments);
        ASSERT_TRUE(fs::exists(input));
        const ConverterSettings byCommand = settingsFor(input, c.extension, c.codec, "command");
        const ConverterSettings inProcess = settingsFor(input, c.extension, c.codec, "process");
        const CopiedPieces command = copiedPiecesCommand(byCommand, plan, 0, std::string("Talk"));
        ASSERT_EQ(command.count, plan.size());
        capture(shellLine(command.command));

        const auto copyPlan = readPacketCopyPlan(
            copiedPiecesCommand(inProcess, plan, 0, std::string("Talk")).command);
        ASSERT_TRUE(copyPlan.has_value());
        std::int64_t reached = -1;
        const PacketCopyOutcome outcome = copyPackets(*copyPlan, [&](std::int64_t at) {
            EXPECT_GE(at, reached);
            reached = at;
            return true;
        });
        ASSERT_EQ(outcome.kind, PacketCopyOutcome::Kind::Copied) << outcome.message;
        // The position reached last is the end of the input, counted from the span's start.
        EXPECT_NEAR(static_cast<double>(reached), 25300.0, 100.0);

        for (size_t index = 0; index < plan.size(); ++index) {
            SCOPED_TRACE(index);
            const std::string expectedPath = writtenPiecePath(byCommand, static_cast<int>(index));
            const std::string copiedPath = writtenPiecePath(inProcess, static_cast<int>(index));
            ASSERT_TRUE(fs::exists(expectedPath));
            ASSERT_TRUE(fs::exists(copiedPath));
            const std::string expected = described(expectedPath);
            const std::string copied = described(copiedPath);
            for (const char* key : {"codec_name", "sample_rate", "channels"}) {
                EXPECT_EQ(valueIn(copied, key), valueIn(expected, key)) << key;
            }
            const int expectedPackets = std::atoi(valueIn(expected, "nb_read_packets").c_str());
            const int copiedPackets = std::atoi(valueIn(copied, "nb_read_packets").c_str());
            EXPECT_GT(expectedPackets, 0) << expected;
            EXPECT_NEAR(copiedPackets, expectedPackets, 1) << copied << expected;
            EXPECT_NEAR(std::atof(valueIn(copied, "duration").c_str()),
                        std::atof(valueIn(expected, "duration").c_str()), 0.05)
                << copied << expected;
            EXPECT_EQ(tagLines(copied), tagLines(expected)) << copied << expected;
            // OGG keeps its comments with the stream, where the piece's title must replace the
            // source's own.
            EXPECT_EQ(
                tagLines(copied).count("TAG:title=Talk (" + std::to_string(index + 1) + "/3)"), 1u)
                << copied;
            if (std::string(c.extension) == "mp3") {
                EXPECT_EQ(lengthHeader(copiedPath), lengthHeader(expectedPath));
            }
        }
    }
}

// The library cannot read these: nothing is written, and the command does the work (and says
// why it could not).
TEST_F(PacketCopyIntegration, AnInputTheLibraryRefusesWritesNothing) {
    const fs::path text = root / "notes.mp3";
    std::ofstream(text) << "These are notes, not sound.\n";
    const fs::path silentVideo = make("picture.mp4", "-f lavfi -i testsrc=duration=1:size=32x24");
    for (const fs::path& input : {text, silentVideo, root / "missing.mp3"}) {
        SCOPED_TRACE(input.filename().string());
        const ConverterSettings settings = settingsFor(input, "mp3", "mp3", "process");
        const auto copyPlan = readPacketCopyPlan(
            copiedPiecesCommand(settings, {{0, 1000}, {1000, std::nullopt}}, 0, std::nullopt)
                .command);
        ASSERT_TRUE(copyPlan.has_value());
        EXPECT_EQ(copyPackets(*copyPlan, [](std::int64_t) { return true; }).kind,
                  PacketCopyOutcome::Kind::Refused);
        EXPECT_TRUE(fs::is_empty(root / "process"));
    }
}

// A copy asked to end in the middle of its second piece, when the first is already complete,
// leaves no piece behind: the pieces of a file that was not finished are never kept.
TEST_F(PacketCopyIntegration, AStopInTheMiddleLeavesNoPiece) {
    const fs::path input =
        make("talk.mp3", "-f lavfi -i sine=duration=30 -c:a libmp3lame -b:a 64k");
    const ConverterSettings settings = settingsFor(input, "mp3", "mp3", "process");
    const std::vector<PieceSpan> plan = {{0, 10000}, {10000, 10000}, {20000, std::nullopt}};
    const auto copyPlan =
        readPacketCopyPlan(copiedPiecesCommand(settings, plan, 0, std::nullopt).command);
    ASSERT_TRUE(copyPlan.has_value());
    bool firstWasComplete = false;
    const PacketCopyOutcome outcome = copyPackets(*copyPlan, [&](std::int64_t reached) {
        if (reached < 15000) {
            return true;
        }
        firstWasComplete = fs::file_size(writtenPiecePath(settings, 0)) > 40000;
        return false;
    });
    EXPECT_EQ(outcome.kind, PacketCopyOutcome::Kind::Stopped);
    EXPECT_TRUE(firstWasComplete);
    EXPECT_TRUE(fs::is_empty(root / "process"));
}

} // namespace
} // namespace sonvark::engine
