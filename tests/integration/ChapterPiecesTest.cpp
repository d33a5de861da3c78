#include "../support/BuiltCommandRun.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/MediaReader.h"
#include "engine/ffmpeg/OnePassPieces.h"
#include "engine/plan/ChapterPlan.h"
#include "engine/plan/CueSheetLookup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// A file cut at its chapters or at its CUE sheet's tracks with the real converter: each piece,
// converted or copied, holds its chapter's audio to within one frame of the input's codec.
namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

using test::capture;
using test::quoted;
using test::runBuiltCommand;

// The length of the audio a player gets out of the file, every sample decoded and counted.
double decodedSeconds(const std::string& file) {
    const std::string bytes = capture(std::string(SONVARK_FFMPEG) + " -v error -i " + quoted(file) +
                                      " -ac 1 -ar 44100 -f s16le - | wc -c");
    return std::atof(bytes.c_str()) / 2.0 / 44100.0;
}

// Eight seconds of a voice-like tone, rising and falling three times a second, mono.
constexpr const char* kVoice =
    "-f lavfi -i aevalsrc='0.4*sin(2*PI*(170+30*sin(2*PI*0.5*t))*t)*abs(sin(2*PI*1.5*t))':"
    "s=44100:d=8 ";

class ChapterPiecesIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sonvark-chapters-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "out");
    }
    void TearDown() override { fs::remove_all(root); }

    std::string make(const std::string& name, const std::string& arguments) const {
        const std::string file = (root / name).string();
        capture(std::string(SONVARK_FFMPEG) + " -v error " + arguments + " -y " + quoted(file));
        return file;
    }

    ConverterSettings settingsFor(const std::string& input, settings::Format format,
                                  const std::string& keptExtension = {},
                                  const std::string& keptCodec = {}) const {
        ConverterSettings settings;
        settings.programFolder = SONVARK_PROGRAM_DIR;
        settings.stagingFolder = (root / "staging").string();
        settings.input = input;
        settings.outputFolder = (root / "out").string();
        settings.pieceBaseName = fs::path(input).stem().string();
        settings.audio.format = format;
        settings.keptExtension = keptExtension;
        settings.keptCodec = keptCodec;
        return settings;
    }

    // Writes the plan's pieces as the run does, by one decode or by copying; their paths.
    std::vector<std::string> cut(const ConverterSettings& settings,
                                 const std::vector<PieceSpan>& plan) const {
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        std::vector<std::string> pieces;
        if (keepsOriginalAudio(settings)) {
            for (size_t first = 0; first < plan.size();) {
                const CopiedPieces copied =
                    copiedPiecesCommand(settings, plan, first, std::nullopt);
                runBuiltCommand(copied.command);
                first += std::max<size_t>(copied.count, 1);
            }
        } else {
            for (const PieceGroup& group : onePassPiecesCommands(settings, plan, std::nullopt)) {
                runBuiltCommand(group.command);
            }
        }
        for (size_t index = 0; index < plan.size(); ++index) {
            pieces.push_back(writtenPiecePath(settings, static_cast<int>(index)));
        }
        return pieces;
    }

    fs::path root;
};

// Checks that the pieces played one after another reach each cut, and the end of the input, to
// within one frame of the input's codec: each piece's end lies where the next chapter begins.
void expectCuts(const std::vector<std::string>& pieces, const std::vector<double>& ends,
                double frameSeconds) {
    ASSERT_EQ(pieces.size(), ends.size());
    double reached = 0;
    for (size_t index = 0; index < pieces.size(); ++index) {
        SCOPED_TRACE(pieces[index]);
        ASSERT_TRUE(fs::exists(pieces[index]));
        reached += decodedSeconds(pieces[index]);
        EXPECT_NEAR(reached, ends[index], frameSeconds);
    }
}

// Checks each piece's title, track and artist, as ffprobe states them (in the order of their
// names), against the chapter it begins with, and that it carries no chapter list.
void expectTags(const std::vector<std::string>& pieces, const std::vector<std::string>& tags) {
    ASSERT_EQ(pieces.size(), tags.size());
    for (size_t index = 0; index < pieces.size(); ++index) {
        const std::string stated =
            capture(std::string(SONVARK_FFPROBE) +
                    " -v error -show_entries format_tags=title,track,artist:stream_tags=title,"
                    "track,artist -of default=nw=1 " +
                    quoted(pieces[index]) + " | sed 's/^TAG://' | sort -u");
        EXPECT_EQ(stated, tags[index]) << pieces[index];
        // A piece holds none of the input's chapters, whose times would run past its end.
        EXPECT_EQ(capture(std::string(SONVARK_FFPROBE) + " -v error -show_chapters -of csv " +
                          quoted(pieces[index])),
                  "")
            << pieces[index];
    }
}

TEST_F(ChapterPiecesIntegration, AnAudiobooksChaptersAreItsPiecesConvertedOrCopied) {
    const auto reader = makeInProcessMediaReader();
    if (!reader) {
        GTEST_SKIP() << "this build reads chapters from the probe's text only";
    }
    const fs::path chapters = root / "chapters.txt";
    std::ofstream(chapters) << ";FFMETADATA1\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=2500\ntitle=Opening\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=2500\nEND=5250\ntitle=Middle\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=5250\nEND=8000\ntitle=End\n";
    const std::string book =
        make("Book.m4b", std::string(kVoice) + "-f ffmetadata -i " + quoted(chapters.string()) +
                             " -map 0 -map_chapters 1 -c:a aac -b:a 64k");
    const std::optional<MediaFacts> facts = reader->read(book);
    ASSERT_TRUE(facts.has_value());
    const std::vector<PieceSpan> plan =
        planChapterPieces(chaptersOf(facts->chapters), facts->durationMilliseconds, 1).spans;
    ASSERT_EQ(plan.size(), 3u);
    const std::vector<std::string> tags = {"title=Opening\ntrack=1/3\n",
                                           "title=Middle\ntrack=2/3\n", "title=End\ntrack=3/3\n"};
    // The last piece runs to the end of the decoded audio, a little past the last chapter's end.
    const std::vector<double> ends = {2.5, 5.25, decodedSeconds(book)};
    {
        SCOPED_TRACE("converted to MP3");
        const auto pieces = cut(settingsFor(book, settings::Format::mp3), plan);
        expectCuts(pieces, ends, 1024 / 44100.0);
        expectTags(pieces, tags);
    }
    {
        SCOPED_TRACE("AAC copied");
        const auto pieces = cut(settingsFor(book, settings::Format::original, "m4a", "aac"), plan);
        expectCuts(pieces, ends, 1024 / 44100.0);
        expectTags(pieces, tags);
    }
}

TEST_F(ChapterPiecesIntegration, AnMp3WithItsCueSheetIsCutAtTheTracks) {
    const std::string album = make("Live.mp3", std::string(kVoice) + "-c:a libmp3lame -b:a 96k");
    // Tracks at 0, 3 s 40 frames (3.533 s) and 6 s 10 frames (6.133 s); INDEX 00 is no cut.
    std::ofstream(root / "Live.cue") << "PERFORMER \"The Band\"\r\nFILE \"Live.wav\" WAVE\r\n"
                                        "  TRACK 01 AUDIO\r\n    TITLE \"First\"\r\n"
                                        "    INDEX 01 00:00:00\r\n"
                                        "  TRACK 02 AUDIO\r\n    TITLE \"Second\"\r\n"
                                        "    INDEX 00 00:03:00\r\n    INDEX 01 00:03:40\r\n"
                                        "  TRACK 03 AUDIO\r\n    TITLE \"Third\"\r\n"
                                        "    PERFORMER \"Guest\"\r\n    INDEX 01 00:06:10\r\n";
    const std::optional<FoundCueSheet> sheet = findCueSheet(album);
    ASSERT_TRUE(sheet.has_value());
    ASSERT_TRUE(sheet->tracks.has_value()) << cueErrorText(sheet->tracks.error());
    const std::vector<PieceSpan> plan =
        planChapterPieces(chaptersOf(*sheet->tracks), 8000, 1).spans;
    ASSERT_EQ(plan.size(), 3u);
    const std::vector<std::string> tags = {"artist=The Band\ntitle=First\ntrack=1/3\n",
                                           "artist=The Band\ntitle=Second\ntrack=2/3\n",
                                           "artist=Guest\ntitle=Third\ntrack=3/3\n"};
    // The whole decoded file is a little longer than 8 s (the encoder's padding); the last
    // piece runs to its end.
    const std::vector<double> ends = {3.533, 6.133, decodedSeconds(album)};
    {
        SCOPED_TRACE("MP3 copied");
        const auto pieces = cut(settingsFor(album, settings::Format::original, "mp3", "mp3"), plan);
        expectCuts(pieces, ends, 1152 / 44100.0);
        expectTags(pieces, tags);
    }
    {
        SCOPED_TRACE("converted to OGG");
        const auto pieces = cut(settingsFor(album, settings::Format::ogg), plan);
        expectCuts(pieces, ends, 1152 / 44100.0);
        expectTags(pieces, tags);
    }
}

} // namespace
} // namespace sonvark::engine
