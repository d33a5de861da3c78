// Inputs whose header tells a wrong length, cut by the command-line program with the real
// converter: the pieces follow the audio as it really is, whatever the probe read. Each input
// is a few seconds of audio cut into 2-second pieces, converted to MP3 (and to AMR) and copied as
// it is.

#include "../support/ShellCapture.h"
#include "MediaCorpus.h"
#include "engine/amr/AmrNbEncoder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace sonvark::test {
namespace {

using test::capture;
using test::valueIn;

std::string pathInQuotes(const fs::path& path) {
    return "'" + path.string() + "'";
}

// Runs the real converter over `arguments` (after "-v error -y"), failing the test when it
// fails.
void convert(const std::string& arguments) {
    const std::string command =
        std::string(SONVARK_FFMPEG) + " -v error -y " + arguments + " 2>&1; echo status=$?";
    const std::string said = capture(command);
    ASSERT_NE(said.find("status=0"), std::string::npos) << command << "\n" << said;
}

struct MisreadInput {
    const char* what;
    double realSeconds; // the length of the audio the input really holds
    std::function<void(const fs::path& input, const fs::path& scratch)> make;
};

// The numbered tags of a piece, as ffprobe reads them in one look.
struct PieceTagsRead {
    std::string title;
    std::string track;
};

PieceTagsRead tagsOf(const fs::path& piece) {
    const std::string text = capture(std::string(SONVARK_FFPROBE) +
                                     " -v error -show_entries format_tags=title,track "
                                     "-of default=nw=1 " +
                                     pathInQuotes(piece));
    return {valueIn(text, "TAG:title"), valueIn(text, "TAG:track")};
}

// The length of the audio a player gets out of the file, in seconds: every sample decoded,
// counted at a fixed rate, whatever its header tells.
double decodedSeconds(const fs::path& file) {
    const std::string bytes =
        capture(std::string(SONVARK_FFMPEG) + " -v error -i " + pathInQuotes(file) +
                " -vn -ac 1 -ar 8000 -f s16le - | wc -c");
    return std::atof(bytes.c_str()) / 2.0 / 8000.0;
}

// What the converter complains about while decoding the whole piece; empty for a sound piece.
std::string decodeErrors(const fs::path& piece) {
    return capture(std::string(SONVARK_FFMPEG) + " -v error -i " + pathInQuotes(piece) +
                   " -f null - 2>&1");
}

TEST(MisreadLengthTest, PiecesFollowTheRealAudioAndCarryTheRealCount) {
    const MisreadInput inputs[] = {
        {"two MP3s joined, the first of a higher bitrate: the probe reads it too short", 7.5,
         [](const fs::path& input, const fs::path& scratch) {
             const fs::path first = scratch / "first.mp3";
             const fs::path second = scratch / "second.mp3";
             convert("-f lavfi -i sine=frequency=440:duration=2.5 -ac 2 -b:a 320k " +
                     pathInQuotes(first));
             convert("-f lavfi -i sine=frequency=660:duration=5 -ac 2 -b:a 48k " +
                     pathInQuotes(second));
             writeWhole(input, readWhole(first) + readWhole(second));
         }},
        {"VBR without its length header, loud then silent: the probe reads it too short", 7.5,
         [](const fs::path& input, const fs::path& /*scratch*/) {
             convert("-f lavfi -i anoisesrc=duration=2.5:sample_rate=44100:amplitude=0.8 "
                     "-f lavfi -i anullsrc=sample_rate=44100 -filter_complex "
                     "\"[1]atrim=duration=5[q];[0][q]concat=n=2:v=0:a=1\" -ac 2 -c:a libmp3lame "
                     "-q:a 4 -write_xing 0 " +
                     pathInQuotes(input));
         }},
        {"VBR without its length header, silent then loud: the probe reads it too long", 7.5,
         [](const fs::path& input, const fs::path& /*scratch*/) {
             convert("-f lavfi -i anoisesrc=duration=2.5:sample_rate=44100:amplitude=0.8 "
                     "-f lavfi -i anullsrc=sample_rate=44100 -filter_complex "
                     "\"[1]atrim=duration=5[q];[q][0]concat=n=2:v=0:a=1\" -ac 2 -c:a libmp3lame "
                     "-q:a 4 -write_xing 0 " +
                     pathInQuotes(input));
         }},
        {"CBR cut short: its length header tells the whole", 4.0,
         [](const fs::path& input, const fs::path& scratch) {
             const fs::path whole = scratch / "whole.mp3";
             convert("-f lavfi -i sine=frequency=440:duration=12.5 -ac 2 -b:a 128k " +
                     pathInQuotes(whole));
             // 128 kbit/s: 16000 bytes a second, so about 4 seconds are kept.
             writeWhole(input, readWhole(whole).substr(0, 64000));
         }},
    };
    constexpr double kPieceSeconds = 2;
    // AMR pieces are written as WAVE pieces first when Sonvark encodes them itself; they carry
    // no tags.
    std::vector<std::string> formats = {"mp3", "original"};
    if (engine::AmrNbEncoder::available()) {
        formats.push_back("amr");
    }
    for (const MisreadInput& input : inputs) {
        for (const std::string& format : formats) {
            SCOPED_TRACE(std::string(input.what) + ", " + format);
            TempTree tree;
            const fs::path scratch = tree.root() / "scratch";
            const fs::path source = tree.root() / "in" / "talk.mp3";
            const fs::path output = tree.root() / "out";
            fs::create_directories(scratch);
            fs::create_directories(source.parent_path());
            fs::create_directories(tree.root() / "tmp");
            input.make(source, scratch);
            // Copied pieces carry the input's own damage (a cut-off last frame, the join of two
            // files); only a piece of a sound input must decode without a complaint.
            const bool soundInput = decodeErrors(source).empty();

            std::vector<std::string> command = cliSettings(format, "2s", output.string());
            command.insert(command.begin(), SONVARK_CLI);
            command.push_back(source.string());
            const ProgramResult run = runProgram(command, scratch, fs::current_path(),
                                                 {{"TMPDIR", (tree.root() / "tmp").string()},
                                                  {"XDG_CONFIG_HOME", scratch.string()}});
            ASSERT_EQ(run.status, 0) << run.out << run.err;

            const std::vector<std::string> names = namesIn(output.string());
            ASSERT_FALSE(names.empty());
            const std::string count = std::to_string(names.size());
            double total = 0;
            for (size_t index = 0; index < names.size(); ++index) {
                SCOPED_TRACE(names[index]);
                const fs::path piece = output / names[index];
                const double seconds = decodedSeconds(piece);
                total += seconds;
                EXPECT_GT(seconds, 0.5) << "a piece without audio";
                EXPECT_LE(seconds, kPieceSeconds + 1);
                if (soundInput || format != "original") {
                    EXPECT_EQ(decodeErrors(piece), "");
                }
                if (format == "amr") {
                    continue;
                }
                const PieceTagsRead tags = tagsOf(piece);
                const std::string numbered = std::to_string(index + 1) + "/" + count;
                EXPECT_EQ(tags.track, numbered);
                EXPECT_TRUE(tags.title.ends_with("(" + numbered + ")")) << tags.title;
            }
            // No audio is lost and none is made up.
            EXPECT_NEAR(total, input.realSeconds, 0.6);
        }
    }
}

} // namespace
} // namespace sonvark::test
