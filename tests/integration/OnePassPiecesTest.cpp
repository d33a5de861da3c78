#include "engine/ffmpeg/OnePassPieces.h"
#include "../support/BuiltCommandRun.h"
#include "engine/ffmpeg/CopyReach.h"
#include "engine/plan/PiecePlan.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The commands that write a file's pieces from one decode, run on the real converter: what
// each piece holds and states, and that the pieces joined are the whole input decoded.
namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

using test::capture;
using test::quoted;
using test::runBuiltCommand;
using test::valueIn;

// The file's audio decoded to 16-bit samples at its own rate and channels.
std::string decoded(const fs::path& file) {
    const fs::path raw = file.string() + ".raw";
    capture(std::string(SONVARK_FFMPEG) + " -v error -y -i " + quoted(file.string()) +
            " -f s16le " + quoted(raw.string()));
    std::ifstream in(raw, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A limit no command fits into: every group then holds the one piece it always holds, and
// every piece but the first is written by a command that opens the input a second early.
constexpr size_t kOnePieceEach = 1;

class OnePassPiecesIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sonvark-onepass-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "out");
        fs::create_directories(root / "waves");
        // 7.5 s of stereo noise at 48 kHz: every sample differs from its neighbours, so a
        // sample lost, doubled or moved at a cut shows in the joined pieces.
        input = root / "Talk.wav";
        capture(std::string(SONVARK_FFMPEG) +
                " -v error -f lavfi -i anoisesrc=d=7.5:c=pink:r=48000:a=0.3:s=7 -ac 2 -y " +
                quoted(input.string()));
    }
    void TearDown() override { fs::remove_all(root); }

    ConverterSettings settingsFor(settings::Format format) const {
        ConverterSettings settings;
        settings.programFolder = SONVARK_PROGRAM_DIR;
        settings.stagingFolder = (root / "staging").string();
        settings.input = input.string();
        settings.outputFolder = (root / "out").string();
        settings.audio.format = format;
        return settings;
    }

    // Runs every command of the plan's groups; the pieces written, in order.
    std::vector<fs::path> cut(const ConverterSettings& settings, const std::vector<PieceSpan>& plan,
                              const std::optional<std::string>& title, size_t limit,
                              size_t expectedGroups) {
        const std::vector<PieceGroup> groups = onePassPiecesCommands(settings, plan, title, limit);
        EXPECT_EQ(groups.size(), expectedGroups);
        std::vector<fs::path> pieces;
        for (const PieceGroup& group : groups) {
            const std::string output = runBuiltCommand(group.command);
            // The converter's last time, counted from the group's first piece, reached every
            // piece of the group.
            EXPECT_EQ(firstPieceNotReached(output, plan, group.first, group.count), std::nullopt)
                << output;
            for (size_t piece = group.first; piece < group.first + group.count; ++piece) {
                pieces.emplace_back(convertedPieceOutput(settings, static_cast<int>(piece)).path);
            }
        }
        return pieces;
    }

    fs::path root;
    fs::path input;
};

// Lossless pieces show the cuts to the sample: each has exactly its share of the samples, its
// own header states that length, and the pieces joined are the input itself, whether one
// command writes them all or each group opens the input anew.
TEST_F(OnePassPiecesIntegration, LosslessPiecesJoinedAreTheWholeInputDecoded) {
    const std::string whole = decoded(input);
    ASSERT_EQ(whole.size(), 7.5 * 48000 * 4);
    const std::vector<PieceSpan> plan = planPieces(7500, 2); // 2, 2, 2 and 1.5 s
    ASSERT_EQ(plan.size(), 4u);
    // Cuts in a pause fall on any millisecond.
    const std::vector<PieceSpan> pausePlan = {{0, 1730}, {1730, 2461}, {4191, std::nullopt}};
    struct Case {
        const char* what;
        settings::Format format;
        std::vector<PieceSpan> plan;
        size_t limit;
        size_t groups;
    };
    const Case cases[] = {
        {"WAV, one command", settings::Format::wav, plan, kLongestCommandLine, 1},
        {"WAV, a command per piece", settings::Format::wav, plan, kOnePieceEach, 4},
        {"FLAC, one command", settings::Format::flac, plan, kLongestCommandLine, 1},
        {"FLAC, cuts in pauses, a command per piece", settings::Format::flac, pausePlan,
         kOnePieceEach, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ConverterSettings settings = settingsFor(c.format);
        const std::vector<fs::path> pieces = cut(settings, c.plan, std::nullopt, c.limit, c.groups);
        ASSERT_EQ(pieces.size(), c.plan.size());
        std::string joined;
        for (size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(pieces[i].filename().string());
            const std::string samples = decoded(pieces[i]);
            const std::int64_t lengthMs =
                c.plan[i].lengthMilliseconds.value_or(7500 - c.plan[i].startMilliseconds);
            // 48 samples of four bytes in every millisecond.
            EXPECT_EQ(samples.size(), static_cast<size_t>(lengthMs * 48 * 4));
            const std::string header = capture(std::string(SONVARK_FFPROBE) +
                                               " -v error -show_entries "
                                               "stream=start_time,duration_ts:format=duration "
                                               "-of default=nw=1 " +
                                               quoted(pieces[i].string()));
            EXPECT_NEAR(std::atof(valueIn(header, "duration").c_str()), lengthMs / 1000.0, 0.0005)
                << header;
            EXPECT_NEAR(std::atof(valueIn(header, "start_time").c_str()), 0, 0.0005) << header;
            joined += samples;
        }
        EXPECT_TRUE(joined == whole)
            << "joined " << joined.size() << " bytes, whole " << whole.size();
    }
}

// Encoded pieces: every MP3 piece decodes to exactly its length at the chosen rate, starts at
// zero, states its length in its own header and carries its own number in its tags; Sonvark's
// AMR wave pieces are 8000 Hz mono and cut to the sample as well.
TEST_F(OnePassPiecesIntegration, EncodedPiecesHaveTheirExactLengthHeaderAndTags) {
    const std::vector<PieceSpan> plan = planPieces(7500, 2);
    for (const size_t limit : {kLongestCommandLine, kOnePieceEach}) {
        SCOPED_TRACE(limit);
        const std::vector<fs::path> pieces = cut(settingsFor(settings::Format::mp3), plan, "Talk",
                                                 limit, limit == kOnePieceEach ? 4 : 1);
        ASSERT_EQ(pieces.size(), 4u);
        for (size_t i = 0; i < pieces.size(); ++i) {
            SCOPED_TRACE(i);
            const double seconds = i < 3 ? 2.0 : 1.5;
            EXPECT_EQ(decoded(pieces[i]).size(), static_cast<size_t>(seconds * 44100) * 4);
            const std::string stated =
                capture(std::string(SONVARK_FFPROBE) +
                        " -v error -show_entries stream=sample_rate,start_time:format=duration:"
                        "format_tags=title,track -of default=nw=1 " +
                        quoted(pieces[i].string()));
            EXPECT_EQ(valueIn(stated, "sample_rate"), "44100");
            EXPECT_LE(std::atof(valueIn(stated, "start_time").c_str()), 0.05);
            EXPECT_NEAR(std::atof(valueIn(stated, "duration").c_str()), seconds, 0.1);
            const std::string place = std::to_string(i + 1) + "/4";
            EXPECT_EQ(valueIn(stated, "TAG:title"), "Talk (" + place + ")") << stated;
            EXPECT_EQ(valueIn(stated, "TAG:track"), place) << stated;
            std::ifstream in(pieces[i], std::ios::binary);
            char id3[4] = {};
            in.read(id3, sizeof id3);
            EXPECT_EQ(std::string(id3, 4), std::string("ID3\x03", 4));
        }
    }
    ConverterSettings amr = settingsFor(settings::Format::amr);
    amr.amrWaveFolder = (root / "waves").string();
    const std::vector<fs::path> waves = cut(amr, plan, std::nullopt, kLongestCommandLine, 1);
    ASSERT_EQ(waves.size(), 4u);
    for (size_t i = 0; i < waves.size(); ++i) {
        EXPECT_EQ(waves[i].parent_path(), root / "waves");
        EXPECT_EQ(decoded(waves[i]).size(), static_cast<size_t>((i < 3 ? 2.0 : 1.5) * 8000) * 2);
        EXPECT_EQ(capture(std::string(SONVARK_FFPROBE) +
                          " -v error -show_entries stream=codec_name,sample_rate,channels -of "
                          "default=nw=1 " +
                          quoted(waves[i].string())),
                  "codec_name=pcm_s16le\nsample_rate=8000\nchannels=1\n");
    }
}

// A duration estimated too long plans pieces past the end of the audio; the converter's last
// time tells which of them received nothing.
TEST_F(OnePassPiecesIntegration, PiecesPastTheEndOfTheAudioAreToldByTheLastTime) {
    const std::vector<PieceSpan> plan = planPieces(11000, 2); // 6 pieces, the last two unheard
    const std::vector<PieceGroup> groups =
        onePassPiecesCommands(settingsFor(settings::Format::wav), plan, std::nullopt);
    ASSERT_EQ(groups.size(), 1u);
    const std::string output = runBuiltCommand(groups[0].command);
    EXPECT_EQ(firstPieceNotReached(output, plan, 0, plan.size()), std::optional<size_t>(4))
        << output;
    EXPECT_EQ(decoded(root / "out" / "Talk00003.wav").size(), 1.5 * 48000 * 4);
}

} // namespace
} // namespace sonvark::engine
