#include "../engine/RecordingRunView.h"
#include "../support/BuiltCommandRun.h"
#include "../support/ConverterLink.h"
#include "engine/run/ConversionRun.h"
#include "settings/SettingLists.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

// What the pieces of a real conversion look like, format by format: how many there are, how
// long each one decodes, what its own header says about its length and start, and the numbers
// in its tags.
namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

using test::capture;
using test::quoted;
using test::valueIn;

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The length of the audio a player gets out of the piece, in seconds: every sample decoded,
// counted at a fixed rate.
double decodedSeconds(const fs::path& piece) {
    const std::string bytes = capture(std::string(SONVARK_FFMPEG) + " -v error -i " +
                                      quoted(piece) + " -vn -ac 1 -ar 8000 -f s16le - | wc -c");
    return std::atof(bytes.c_str()) / 2.0 / 8000.0;
}

// What ffprobe prints of the entries for the piece, "key=value" lines.
std::string probeText(const fs::path& piece, const std::string& entries) {
    return capture(std::string(SONVARK_FFPROBE) + " -v error -show_entries " + entries +
                   " -of default=nw=1 " + quoted(piece));
}

// The first value that ffprobe prints of the entries, "" when it prints none.
std::string probed(const fs::path& piece, const std::string& entries) {
    std::string text = capture(std::string(SONVARK_FFPROBE) + " -v error -show_entries " + entries +
                               " -of default=nw=1:nk=1 " + quoted(piece));
    return text.substr(0, text.find('\n'));
}

// The sample count and the MD5 sum that a FLAC file's STREAMINFO block states.
struct StreamInfo {
    std::uint64_t samples = 0;
    std::uint32_t rate = 0;
    bool md5Set = false;
};

std::optional<StreamInfo> flacStreamInfo(const fs::path& piece) {
    std::ifstream in(piece, std::ios::binary);
    unsigned char head[42] = {};
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) ||
        std::string(reinterpret_cast<char*>(head), 4) != "fLaC" || (head[4] & 0x7f) != 0) {
        return std::nullopt;
    }
    const unsigned char* info = head + 8; // after the block header
    StreamInfo result;
    result.rate = (std::uint32_t{info[10]} << 12) | (std::uint32_t{info[11]} << 4) |
                  (std::uint32_t{info[12]} >> 4);
    result.samples = (std::uint64_t{info[13]} & 0x0f) << 32 | std::uint64_t{info[14]} << 24 |
                     std::uint64_t{info[15]} << 16 | std::uint64_t{info[16]} << 8 | info[17];
    in.seekg(8 + 18);
    unsigned char md5[16] = {};
    in.read(reinterpret_cast<char*>(md5), sizeof md5);
    result.md5Set = std::any_of(std::begin(md5), std::end(md5), [](unsigned char b) { return b; });
    return result;
}

struct Format {
    int index;
    const char* extension;
    bool carriesTags;
    // Raw AAC (ADTS) has no header that states a length; what a prober shows for it is a guess
    // from the bitrate, so there is nothing to hold against the decoded length.
    bool headerStatesLength;
};

constexpr Format kFormats[] = {
    {0, "mp3", true, true},   {1, "wma", true, true},  {2, "ogg", true, true},
    {3, "wav", false, true},  {4, "flac", true, true}, {5, "ac3", false, true},
    {6, "aac", false, false}, {7, "amr", false, true}, {8, "mpg", false, true},
};

constexpr int kAmrIndex = 7;

class PiecesIntegration : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "sonvark-pieces-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        inputs = new fs::path(pattern);
        // 9 s without tags, 10.5 s with a title and an artist: three pieces of the three-second
        // length that the cases cut into, and a rest half a piece long. Each case needs a few
        // pieces, not long ones, and the encoding of each format is most of the suite's time.
        capture(std::string(SONVARK_FFMPEG) +
                " -v error -f lavfi -i sine=frequency=440:duration=9 -ac 2 -ar 44100 -y " +
                quoted(*inputs / "lecture.wav"));
        capture(std::string(SONVARK_FFMPEG) +
                " -v error -f lavfi -i sine=frequency=330:duration=10.5 -ac 2 -ar 44100 "
                "-metadata title=Talk -metadata artist=Someone -b:a 128k -y " +
                quoted(*inputs / "talk.mp3"));
        // Track 3 of 12 of an album, three seconds long, with its front cover.
        capture(std::string(SONVARK_FFMPEG) +
                " -v error -f lavfi -i color=c=red:s=32x32:d=1 "
                "-frames:v 1 -y " +
                quoted(*inputs / "cover.png"));
        capture(std::string(SONVARK_FFMPEG) +
                " -v error -f lavfi -i sine=frequency=440:duration=3 -i " +
                quoted(*inputs / "cover.png") +
                " -map 0:a -map 1:v -c:v copy -disposition:v attached_pic -c:a libmp3lame "
                "-b:a 96k -id3v2_version 3 -metadata title=Tide -metadata track=3/12 -y " +
                quoted(*inputs / "tide.mp3"));
        amrWritable =
            capture(std::string(SONVARK_FFMPEG) + " -hide_banner -encoders").find("amr_nb") !=
            std::string::npos;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*inputs);
        delete inputs;
        inputs = nullptr;
    }

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sonvark-pieces-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        converter = {
            test::linkConverter(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", root / "data")};
        options.soundReminder = settings::kSoundReminderOff;
    }
    void TearDown() override { fs::remove_all(root); }

    // Converts one input into 3-second pieces of the format, or as the length and unit say; the
    // pieces written, in order.
    std::vector<fs::path> cut(const std::string& input, int formatIndex, int unitIndex = 0,
                              const std::string& splitText = "3") {
        test::RecordingRunView view;
        view.choices.formatIndex = formatIndex;
        view.choices.splitText = splitText;
        view.choices.unitIndex = unitIndex;
        view.choices.outputFolder = (root / ("out" + std::to_string(++runs))).string();
        filelist::FileList files;
        files.append({(*inputs / input).string(), input, "X"});
        ConversionRun run(view, files, options, *codePage,
                          RunFolders{root.string(), (root / "staging").string()}, converter);
        EXPECT_EQ(run.start(), StartResult::Armed);
        run.runToEnd();
        EXPECT_EQ(run.lastReport().converted, 1) << input;
        // The bar never went back while the file was converted piece by piece.
        // The last one empties the bar at the end of the run.
        if (view.fractions.size() > 1) {
            EXPECT_TRUE(std::is_sorted(view.fractions.begin(), view.fractions.end() - 1)) << input;
        }
        std::vector<fs::path> pieces;
        for (const std::string& piece : run.lastReport().pieces) {
            pieces.emplace_back(piece);
        }
        return pieces;
    }

    static fs::path* inputs;
    static bool amrWritable;
    fs::path root;
    int runs = 0;
    ConverterLocation converter;
    settings::OptionValues options;
    std::unique_ptr<platform::CodePage> codePage = platform::makeUtf8CodePage();
};

fs::path* PiecesIntegration::inputs = nullptr;
bool PiecesIntegration::amrWritable = false;

// A piece may be up to about one codec frame longer or shorter than asked (AAC and AC3 prime
// their encoder, WMA's frames are long), never more.
constexpr double kFrameTolerance = 0.1;

TEST_F(PiecesIntegration, EveryFormatGivesTheRightPiecesWithHonestHeaders) {
    struct Input {
        const char* name;
        std::vector<double> lengths;
    };
    const Input inputCases[] = {
        {"lecture.wav", {3, 3, 3}},   // no empty or tiny fourth piece
        {"talk.mp3", {3, 3, 3, 1.5}}, // the rest of one and a half seconds is a piece
    };
    for (const Format& format : kFormats) {
        if (format.index == kAmrIndex && !amrWritable) {
            // This FFmpeg lists no AMR-NB encoder (Debian's does not), so it cannot write AMR.
            std::printf("AMR skipped: the converter has no amr_nb encoder\n");
            continue;
        }
        for (const Input& input : inputCases) {
            const std::string what = std::string(format.extension) + " from " + input.name;
            const std::vector<fs::path> pieces = cut(input.name, format.index);
            ASSERT_EQ(pieces.size(), input.lengths.size()) << what;
            for (size_t i = 0; i < pieces.size(); ++i) {
                const std::string at = what + ", piece " + std::to_string(i + 1);
                char name[32];
                std::snprintf(name, sizeof name, "%05zu.%s", i, format.extension);
                EXPECT_TRUE(pieces[i].filename().string().ends_with(name)) << at;
                const double decoded = decodedSeconds(pieces[i]);
                EXPECT_NEAR(decoded, input.lengths[i], kFrameTolerance) << at;
                // The start and the length the piece's header states, read in one look: every
                // process started costs more than the reading.
                const std::string header =
                    probeText(pieces[i], "stream=start_time:format=duration");
                // Every piece starts at zero: half a second at most, which is where an MPEG
                // program stream always begins.
                const std::string start = valueIn(header, "start_time");
                if (start != "N/A") {
                    EXPECT_LE(std::atof(start.c_str()), 0.5) << at;
                }
                if (format.headerStatesLength) {
                    const std::string stated = valueIn(header, "duration");
                    EXPECT_NEAR(std::atof(stated.c_str()), decoded, kFrameTolerance)
                        << at << ": the header says " << stated;
                }
                if (format.index == 4) {
                    const auto info = flacStreamInfo(pieces[i]);
                    ASSERT_TRUE(info.has_value()) << at;
                    ASSERT_GT(info->rate, 0u) << at;
                    EXPECT_NEAR(double(info->samples) / info->rate, decoded, 0.01) << at;
                    EXPECT_TRUE(info->md5Set) << at;
                }
            }
        }
    }
}

TEST_F(PiecesIntegration, PiecesCarryTheirNumberInTheirTags) {
    for (const Format& format : kFormats) {
        if (format.index == kAmrIndex && !amrWritable) {
            continue; // as above: this FFmpeg cannot write AMR
        }
        const std::vector<fs::path> pieces = cut("talk.mp3", format.index);
        ASSERT_EQ(pieces.size(), 4u) << format.extension;
        const std::string tags =
            lowerCase(probeText(pieces[1], "format_tags=title,track,artist:stream_tags=title,"
                                           "track,artist"));
        if (format.carriesTags) {
            EXPECT_NE(tags.find("title=talk (2/4)"), std::string::npos)
                << format.extension << ": " << tags;
            EXPECT_NE(tags.find("track=2/4"), std::string::npos)
                << format.extension << ": " << tags;
            EXPECT_NE(tags.find("artist=someone"), std::string::npos)
                << format.extension << ": " << tags;
        } else {
            EXPECT_EQ(tags.find("2/4"), std::string::npos) << format.extension << ": " << tags;
        }
    }
    // MP3 pieces keep ID3 version 2.3.
    const std::vector<fs::path> mp3 = cut("talk.mp3", 0);
    ASSERT_FALSE(mp3.empty());
    std::ifstream in(mp3.front(), std::ios::binary);
    char id3[4] = {};
    in.read(id3, sizeof id3);
    EXPECT_EQ(std::string(id3, 4), std::string("ID3\x03", 4));
}

TEST_F(PiecesIntegration, AFileWithoutATitleIsNumberedUnderItsBaseName) {
    const std::vector<fs::path> pieces = cut("lecture.wav", 2);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(probed(pieces[2], "stream_tags=title"), "lecture (3/3)");
}

TEST_F(PiecesIntegration, NumberingTurnedOffKeepsTheSourcesTags) {
    options.numberPieces = 0;
    const std::vector<fs::path> pieces = cut("talk.mp3", 0);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(probed(pieces[1], "format_tags=title"), "Talk");
    EXPECT_EQ(probed(pieces[1], "format_tags=track"), "");
}

// A file kept whole keeps its own title and track; pieces of a file are numbered. Every output
// whose container carries pictures carries the source's cover.
TEST_F(PiecesIntegration, OneOutputKeepsTitleAndTrackAndEveryOutputKeepsTheCover) {
    const std::pair<int, const char*> formats[] = {
        {0, "mp3"}, {2, "ogg"}, {4, "flac"}, {settings::kOriginalFormat, "mp3"}};
    for (const auto& [format, extension] : formats) {
        for (const bool whole : {true, false}) {
            const std::string what =
                std::string(settings::kFormats[format]) + (whole ? ", whole" : ", in pieces");
            const std::vector<fs::path> outputs =
                cut("tide.mp3", format, whole ? settings::kWholeFileUnit : 0, "1");
            ASSERT_EQ(outputs.size(), whole ? 1u : 3u) << what;
            if (whole) {
                EXPECT_EQ(outputs[0].filename().string(), std::string("tide.") + extension) << what;
            }
            for (size_t i = 0; i < outputs.size(); ++i) {
                const std::string at = what + ", output " + std::to_string(i + 1);
                const std::string probe = lowerCase(
                    probeText(outputs[i], "format_tags=title,track:stream_tags=title,track:"
                                          "stream_disposition=attached_pic"));
                const std::string place = std::to_string(i + 1) + "/3";
                EXPECT_EQ(valueIn(probe, "tag:title"), whole ? "tide" : "tide (" + place + ")")
                    << at << "\n"
                    << probe;
                EXPECT_EQ(valueIn(probe, "tag:track"), whole ? "3/12" : place) << at << "\n"
                                                                               << probe;
                EXPECT_NE(probe.find("disposition:attached_pic=1"), std::string::npos)
                    << at << ": no cover\n"
                    << probe;
            }
        }
    }
}

// A file whose length the probe cannot tell is cut by the converter as it goes, with no plan;
// its pieces carry the source's cover all the same, in every format whose container has a
// place for pictures, and the numbered tags of the count that the converter really cut.
TEST_F(PiecesIntegration, PiecesCutAsTheConverterGoesKeepTheCover) {
    // The real converter behind a script that hides the length from the probe's answer and
    // notes every command it is given.
    const fs::path real = converter.programPath;
    const fs::path script = root / "data" / test::uniqueProgramName();
    const fs::path commands = root / "commands.txt";
    std::ofstream(script) << "#!/bin/sh\n"
                             "echo \"$*\" >> '"
                          << commands.string()
                          << "'\n"
                             "if [ \"$#\" -eq 2 ] && [ \"$1\" = -i ]; then\n"
                             "  '"
                          << real.string()
                          << "' -i \"$2\" 2>&1 | sed 's/Duration: [^,]*/Duration: N\\/A/' >&2\n"
                             "  exit 1\n"
                             "fi\n"
                             "exec '"
                          << real.string() << "' \"$@\"\n";
    fs::permissions(script, fs::perms::owner_all);
    converter.programPath = script.string();
    for (const auto& [format, extension] :
         {std::pair{0, "mp3"}, std::pair{2, "ogg"}, std::pair{4, "flac"}}) {
        // Three seconds of audio: the converter's last piece of a moment, which holds only the
        // encoder's padding, goes, and the numbered tags tell the count of the rest.
        const std::vector<fs::path> pieces = cut("tide.mp3", format, 0, "1");
        ASSERT_EQ(pieces.size(), 3u) << extension;
        for (size_t i = 0; i < pieces.size(); ++i) {
            const fs::path& piece = pieces[i];
            EXPECT_EQ(piece.extension().string(), std::string(".") + extension);
            EXPECT_GT(decodedSeconds(piece), 0.5) << piece;
            const std::string probe =
                lowerCase(probeText(piece, "format_tags=title,track:stream_tags=title,track:"
                                           "stream_disposition=attached_pic"));
            EXPECT_NE(probe.find("disposition:attached_pic=1"), std::string::npos)
                << piece << ": no cover\n"
                << probe;
            const std::string place = std::to_string(i + 1) + "/3";
            EXPECT_EQ(valueIn(probe, "tag:title"), "tide (" + place + ")") << piece << "\n"
                                                                           << probe;
            EXPECT_EQ(valueIn(probe, "tag:track"), place) << piece << "\n" << probe;
        }
    }
    // Every run cut with the segment muxer, as a file of unknown length is cut.
    std::ifstream noted(commands);
    const std::string told((std::istreambuf_iterator<char>(noted)), {});
    std::size_t segmentCommands = 0;
    for (std::size_t at = told.find(" -f segment "); at != std::string::npos;
         at = told.find(" -f segment ", at + 1)) {
        ++segmentCommands;
    }
    EXPECT_EQ(segmentCommands, 3u) << told;
}

} // namespace
} // namespace sonvark::engine
