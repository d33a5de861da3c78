/*
 * Tests that chaptersInProbeText turns the Chapters block of a converter probe into start and end
 * milliseconds with a title, that chapterMilliseconds rounds the probe's second values to whole
 * milliseconds, and that probeShownText shows a value as the probe prints it. The fixed probe
 * texts cover an MP4 audiobook with a data stream, an MP3 with CRLF ends, Matroska, Ogg and a file
 * without chapters. The cases check each text against the chapter list expected from it.
 */
#include "engine/ffmpeg/MediaChapter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

// Probe texts as FFmpeg 5.1 prints them for files made with "-f ffmetadata -i chapters.txt
// -map_chapters 1" (and Ogg comments for the Ogg file).
constexpr const char* kAudiobook = R"(Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'book.m4b':
  Metadata:
    major_brand     : M4A 
    minor_version   : 512
    compatible_brands: M4A isomiso2
    encoder         : Lavf59.27.100
  Duration: 00:00:08.00, start: 0.000000, bitrate: 72 kb/s
  Chapters:
    Chapter #0:0: start 0.000000, end 2.500000
      Metadata:
        title           : Intro
    Chapter #0:1: start 2.500000, end 5.250000
      Metadata:
        title           : Chapter One: "The Start"
    Chapter #0:2: start 5.250000, end 8.000000
      Metadata:
        title           : Épilogue
  Stream #0:0[0x1](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, fltp, 69 kb/s (default)
    Metadata:
      handler_name    : SoundHandler
      vendor_id       : [0][0][0][0]
  Stream #0:1[0x2](eng): Data: bin_data (text / 0x74786574), 0 kb/s
    Metadata:
      handler_name    : SubtitleHandler
At least one output file must be specified
)";

// These are the same three chapters as the audiobook's, with CRLF ends and a stream start of
// 0.025057 on the Duration line. The expected list is the same book, so chapter times are taken as
// printed and are not moved by that start.
constexpr const char* kMp3 = "Input #0, mp3, from 'book.mp3':\r\n"
                             "  Metadata:\r\n"
                             "    encoder         : Lavf59.27.100\r\n"
                             "  Duration: 00:00:08.05, start: 0.025057, bitrate: 64 kb/s\r\n"
                             "  Chapters:\r\n"
                             "    Chapter #0:0: start 0.000000, end 2.500000\r\n"
                             "      Metadata:\r\n"
                             "        title           : Intro\r\n"
                             "    Chapter #0:1: start 2.500000, end 5.250000\r\n"
                             "      Metadata:\r\n"
                             "        title           : Chapter One: \"The Start\"\r\n"
                             "    Chapter #0:2: start 5.250000, end 8.000000\r\n"
                             "      Metadata:\r\n"
                             "        title           : Épilogue\r\n"
                             "  Stream #0:0: Audio: mp3, 44100 Hz, mono, fltp, 64 kb/s\r\n";

// The first chapter has no Metadata block, so its title is empty. The second chapter's title goes
// on to a line that begins with only a colon, and the expected title joins the two parts with one
// space.
constexpr const char* kMatroska = R"(Input #0, matroska,webm, from 'x.mkv':
  Metadata:
    ENCODER         : Lavf59.27.100
  Duration: 00:00:03.00, start: 0.000000, bitrate: 26 kb/s
  Chapters:
    Chapter #0:0: start 0.000000, end 1.500000
    Chapter #0:1: start 1.500000, end 3.000000
      Metadata:
        title           : Two
                        : lines
  Stream #0:0: Audio: vorbis, 44100 Hz, mono, fltp
    Metadata:
      ENCODER         : Lavc59.37.100 libvorbis
      DURATION        : 00:00:03.003000000
)";

constexpr const char* kOgg = R"(Input #0, ogg, from 'y.ogg':
  Duration: 00:00:03.00, start: 0.000000, bitrate: 23 kb/s
  Chapters:
    Chapter #0:0: start 0.000000, end 1.500000
      Metadata:
        title           : Start
    Chapter #0:1: start 1.500000, end 3.000000
      Metadata:
        title           : Two
  Stream #0:0: Audio: vorbis, 44100 Hz, mono, fltp, 80 kb/s
)";

// Metadata follows the stream line, but no Chapters line appears, so the expected list is empty.
constexpr const char* kNoChapters = R"(Input #0, ogg, from 'x.ogg':
  Duration: 00:00:03.00, start: 0.000000, bitrate: 23 kb/s
  Stream #0:0: Audio: vorbis, 44100 Hz, mono, fltp, 80 kb/s
    Metadata:
      encoder         : Lavc59.37.100 libvorbis
)";

TEST(MediaChapter, ReadsTheChapterListOfTheProbe) {
    const std::vector<MediaChapter> book = {
        {0, 2500, "Intro"}, {2500, 5250, "Chapter One: \"The Start\""}, {5250, 8000, "Épilogue"}};
    struct Case {
        std::string what;
        std::string text;
        std::vector<MediaChapter> chapters;
    };
    // Chapter lines inside the quoted name, before the Duration line, must not be read. A chapter
    // whose start is nan is dropped together with the title under it, while the next one is kept.
    // TITLE in capitals counts as the title, here empty, and other keys, even one with no spaces
    // before its colon, are passed over.
    const Case cases[] = {
        {"an audiobook with a data stream after its audio", kAudiobook, book},
        {"MP3 chapter frames, CRLF line ends", kMp3, book},
        {"a chapter without a title, a title over two lines",
         kMatroska,
         {{0, 1500, ""}, {1500, 3000, "Two lines"}}},
        {"Ogg comments", kOgg, {{0, 1500, "Start"}, {1500, 3000, "Two"}}},
        {"no chapter list", kNoChapters, {}},
        {"a list in the echoed name before the duration",
         "Input #0, wav, from 'a\n  Chapters:\n    Chapter #0:0: start 0.000000, end 1.000000\n"
         "z.wav':\n  Duration: 00:00:03.00, start: 0.000000\n  Stream #0:0: Audio: pcm_s16le\n",
         {}},
        {"a chapter whose times cannot be read is left out, with its title",
         "  Duration: 00:00:03.00, start: 0\n  Chapters:\n"
         "    Chapter #0:0: start nan, end 1.000000\n      Metadata:\n        title : Lost\n"
         "    Chapter #0:1: start 1.000000, end 3.000000\n      Metadata:\n        title : Kept\n",
         {{1000, 3000, "Kept"}}},
        {"other metadata, an empty title and a long key",
         "  Duration: 00:00:03.00, start: 0\n  Chapters:\n"
         "    Chapter #0:0: start 0.000000, end 3.000000\n      Metadata:\n"
         "        a_very_long_key_name: x\n        TITLE           : \n"
         "        language        : eng\n",
         {{0, 3000, ""}}},
        {"an unfinished last line",
         "  Duration: 00:00:03.00\n  Chapters:\n"
         "    Chapter #0:0: start 0.000000, end 3.000000\n"
         "      Metadata:\n        title           : Cut sh",
         {{0, 3000, "Cut sh"}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chaptersInProbeText(c.text), c.chapters) << c.what;
    }
}

// Values round to the nearest millisecond with halves up: 0.000499 gives 0, 0.000500 gives 1, and
// 1.999600 gives 2000. A number without a point is read as seconds, and a negative value keeps its
// sign. Infinity, nan, empty text, trailing characters, and a value whose milliseconds overflow a
// 64-bit integer all give nullopt.
TEST(MediaChapter, ReadsTheProbesTimesToTheMillisecond) {
    struct Case {
        std::string text;
        std::optional<std::int64_t> milliseconds;
    };
    const Case cases[] = {
        {"0.000000", 0},        {"2.500000", 2500},
        {"5.250000", 5250},     {"3661.042000", 3661042},
        {"0.000499", 0},        {"0.000500", 1},
        {"1.999600", 2000},     {"-0.500000", -500},
        {"12", 12000},          {"inf", std::nullopt},
        {"nan", std::nullopt},  {"", std::nullopt},
        {"1.5x", std::nullopt}, {"99999999999999999999.000000", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chapterMilliseconds(c.text), c.milliseconds) << c.text;
    }
}

// Carriage returns and line feeds each become a space, so CRLF shows as two spaces, while a
// vertical tab is dropped. A line of 300 characters is cut to 255 before the space that stands for
// its line break.
TEST(MediaChapter, ShowsAValueAsTheProbePrintsIt) {
    const std::string longLine(300, 'a');
    struct Case {
        std::string value;
        std::string shown;
    };
    const Case cases[] = {
        {"Intro", "Intro"},
        {"Two\nlines", "Two lines"},
        {"Windows\r\nline", "Windows  line"},
        {"bell\x0b"
         "less",
         "bellless"},
        {longLine + "\nend", std::string(255, 'a') + " end"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(probeShownText(c.value), c.shown) << c.value;
    }
}

} // namespace
} // namespace sonvark::engine
