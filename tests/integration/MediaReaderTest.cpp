/*
 * Each test makes small files with the converter in a fresh temporary folder, then reads each file
 * twice: once through the probe process's text, parsed by DurationReader, keptAudio or
 * chaptersInProbeText, and once through the in-process reader. Each pair of results must match.
 * SetUp skips the whole fixture when the build has no in-process reader, so the test bodies can
 * always call `reader`.
 */
#include "engine/ffmpeg/MediaReader.h"
#include "../support/BuiltCommandRun.h"
#include "engine/ffmpeg/DurationReader.h"
#include "engine/ffmpeg/KeptAudio.h"
#include "engine/ffmpeg/MediaChapter.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// The in-process reader against the probe process, on small files of every common kind made by
// the converter: the same duration to the centisecond, the same kind for the original audio,
// and the sample rate and channels that ffprobe states.
namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

using test::capture;
using test::quoted;
using test::valueIn;

// What the probe process prints for the file.
std::string probed(const fs::path& file) {
    // The 2>&1 folds the error stream, where the converter prints the input's description, into
    // the captured text that the parsers read.
    return capture(std::string(SONVARK_PROGRAM_DIR) + "/data/conv -hide_banner -i " + quoted(file) +
                   " 2>&1");
}

class MediaReaderIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        reader = makeInProcessMediaReader();
        // Skipping before the folder is made leaves `root` empty, so TearDown's check keeps it
        // from removing anything.
        if (!reader) {
            GTEST_SKIP() << "this build reads every file with the probe process";
        }
        std::string pattern = (fs::temp_directory_path() / "sonvark-media-XXXXXX").string();
        // mkdtemp rewrites the X's in place, so `pattern` holds the created folder's real path
        // afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
    }
    void TearDown() override {
        if (!root.empty()) {
            fs::remove_all(root);
        }
    }

    // The name's extension picks the container, and -y overwrites a file left by an earlier case.
    // The converter's output is discarded, so callers check that the file exists.
    fs::path make(const std::string& name, const std::string& arguments) const {
        const fs::path file = root / name;
        capture(std::string(SONVARK_FFMPEG) + " -v error " + arguments + " -y " + quoted(file));
        return file;
    }

    std::unique_ptr<MediaReader> reader;
    fs::path root;
};

TEST_F(MediaReaderIntegration, EveryKindGivesWhatTheProbeGives) {
    // The string ends at "sample_rate=", so each case appends its rate and then its own options.
    // For example, "44100 -ac 2 -b:a 128k" gives a 3.37 s stereo tone at 44100 Hz.
    const std::string tone = "-f lavfi -i sine=frequency=440:duration=3.37:sample_rate=";
    struct Case {
        const char* name;
        std::string arguments;
    };
    const Case cases[] = {
        {"cbr.mp3", tone + "44100 -ac 2 -b:a 128k"},
        // Without its length header a CBR file's duration is worked out from its size.
        {"noheader.mp3", tone + "44100 -ac 2 -b:a 128k -write_xing 0"},
        {"vbr.mp3", tone + "22050 -ac 1 -q:a 5"},
        {"tone.flac", tone + "48000 -ac 2"},
        {"tone.wav", tone + "8000 -ac 1"},
        {"tone.ogg", tone + "44100 -ac 2 -c:a libvorbis"},
        {"tone.m4a", tone + "44100 -ac 2 -c:a aac -b:a 96k"},
        {"clip.mp4", "-f lavfi -i testsrc=duration=2.2:size=64x48:rate=10 " + tone +
                         "44100 -shortest -c:v mpeg4 -c:a aac"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = make(c.name, c.arguments);
        ASSERT_TRUE(fs::exists(file));
        const std::string probeText = probed(file);
        // The DurationReader takes this by reference. After finish(), whatever whole-second figure
        // it holds must equal the in-process reader's durationSeconds.
        std::int32_t totalSeconds = 0;
        DurationReader probe(totalSeconds);
        // The probe text is parsed in the order begin, read, finish. Only after finish() is
        // milliseconds() checked to hold a value.
        probe.begin();
        probe.read(probeText);
        probe.finish();
        ASSERT_TRUE(probe.milliseconds().has_value()) << probeText;

        const std::optional<MediaFacts> facts = reader->read(file.string());
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->durationMilliseconds, probe.milliseconds()) << probeText;
        EXPECT_EQ(facts->durationSeconds, std::optional<std::int32_t>(totalSeconds));
        EXPECT_EQ(keptAudio(*facts), keptAudio(probeText)) << probeText;
        // With nw=1, ffprobe prints bare key=value lines for the first audio stream, and valueIn
        // picks each value out.
        const std::string stated = capture(std::string(SONVARK_FFPROBE) +
                                           " -v error -select_streams a:0 -show_entries "
                                           "stream=codec_name,sample_rate,channels -of "
                                           "default=nw=1 " +
                                           quoted(file));
        EXPECT_EQ(facts->audioCodec, valueIn(stated, "codec_name"));
        EXPECT_EQ(std::to_string(facts->sampleRate), valueIn(stated, "sample_rate"));
        EXPECT_EQ(std::to_string(facts->channels), valueIn(stated, "channels"));
        // Only the MP4 case has a video stream, so every other kind must report none.
        EXPECT_EQ(facts->hasVideo, std::string(c.name) == "clip.mp4");
    }
}

// The file's own chapters, made by the converter in each kind of file that carries them: the
// library and the probe's text give the same list, which is the one the file was made with.
TEST_F(MediaReaderIntegration, ChaptersAreTheSameInProcessAsInTheProbesText) {
    const fs::path chapters = root / "chapters.txt";
    // TIMEBASE=1/1000 makes START and END count in milliseconds. The last title holds an escaped
    // line break, and the `made` list expects a space in its place from both readers.
    std::ofstream(chapters) << ";FFMETADATA1\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=0\nEND=2500\ntitle=Intro\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=2500\nEND=5250\n"
                               "title=Chapter One: \"The Start\"\n"
                               "[CHAPTER]\nTIMEBASE=1/1000\nSTART=5250\nEND=8000\n"
                               "title=\u00c9pilogue\\\nand more\n";
    // -map 0 takes the tone and -map_chapters 1 takes the chapters from the metadata input. The
    // trailing space lets each case append its codec.
    const std::string withChapters = "-f lavfi -i sine=frequency=220:duration=8 -f ffmetadata -i " +
                                     quoted(chapters) + " -map 0 -map_chapters 1 -ac 1 ";
    const std::vector<MediaChapter> made = {{0, 2500, "Intro"},
                                            {2500, 5250, "Chapter One: \"The Start\""},
                                            {5250, 8000, "\u00c9pilogue and more"}};
    struct Case {
        const char* name;
        std::string arguments;
        std::vector<MediaChapter> chapters;
    };
    const Case cases[] = {
        {"book.m4b", withChapters + "-c:a aac", made},
        {"book.mp3", withChapters + "-c:a libmp3lame", made},
        {"book.mka", withChapters + "-c:a libvorbis", made},
        {"book.ogg",
         "-f lavfi -i sine=duration=3 -c:a libvorbis -metadata:s:a:0 CHAPTER000=00:00:00.000 "
         "-metadata:s:a:0 CHAPTER000NAME=Start -metadata:s:a:0 CHAPTER001=00:00:01.500 "
         "-metadata:s:a:0 CHAPTER001NAME=Two",
         {{0, 1500, "Start"}, {1500, 3000, "Two"}}},
        {"plain.flac", "-f lavfi -i sine=duration=3", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = make(c.name, c.arguments);
        ASSERT_TRUE(fs::exists(file));
        const std::string probeText = probed(file);
        EXPECT_EQ(chaptersInProbeText(probeText), c.chapters) << probeText;
        const std::optional<MediaFacts> facts = reader->read(file.string());
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->chapters, c.chapters);
    }
}

// What the library cannot read goes to the probe process, which then tells the user why.
TEST_F(MediaReaderIntegration, AFileItCannotReadSendsTheCallerToTheProbe) {
    const fs::path text = root / "notes.mp3";
    std::ofstream(text) << "These are notes, not sound.\n";
    const fs::path empty = root / "empty.wav";
    std::ofstream{empty};
    // The cases are text under an MP3 name, a zero-byte WAV, a path that does not exist, and the
    // folder itself. None of them may yield facts.
    for (const fs::path& file : {text, empty, root / "missing.flac", root}) {
        SCOPED_TRACE(file.filename().string());
        EXPECT_EQ(reader->read(file.string()), std::nullopt);
    }
}

} // namespace
} // namespace sonvark::engine
