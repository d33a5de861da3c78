#include "../engine/RecordingRunView.h"
#include "../support/BuiltCommandRun.h"
#include "../support/TestHost.h"
#include "engine/run/ConversionRun.h"
#include "platform/ProcessList.h"
#include "settings/SettingLists.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Cutting in pauses and keeping the original audio, with the real converter: where the cuts of a
// speech-like recording land, and what pieces that copy the input's audio hold.
namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

using test::capture;
using test::quoted;
using test::valueIn;

// The length of the audio a player gets out of the file, in seconds: every sample decoded,
// counted at a fixed rate.
double decodedSeconds(const fs::path& file) {
    const std::string bytes = capture(std::string(SONVARK_FFMPEG) + " -v error -i " + quoted(file) +
                                      " -vn -ac 1 -ar 8000 -f s16le - | wc -c");
    return std::atof(bytes.c_str()) / 2.0 / 8000.0;
}

// What the converter complains about while decoding the whole file; empty for a sound file.
std::string decodeErrors(const fs::path& file) {
    return capture(std::string(SONVARK_FFMPEG) + " -v error -i " + quoted(file) +
                   " -f null - 2>&1");
}

std::string probed(const fs::path& file, const std::string& entries) {
    std::string text = capture(std::string(SONVARK_FFPROBE) +
                               " -v error -select_streams a:0 "
                               "-show_entries " +
                               entries + " -of default=nw=1:nk=1 " + quoted(file));
    return text.substr(0, text.find('\n'));
}

// How many packets the file's audio stream holds, read one by one.
std::string packetsIn(const fs::path& file) {
    return probed(file, "stream=nb_read_packets -count_packets");
}

// What ffprobe states about the file's audio stream (codec, rate, channels, bitrate, packets
// read one by one) and the file's length, as "key=value" lines: one look for them all, since
// every process started costs more than the reading.
std::string lookAt(const fs::path& file) {
    return capture(std::string(SONVARK_FFPROBE) +
                   " -v error -select_streams a:0 -count_packets -show_entries "
                   "stream=codec_name,sample_rate,channels,bit_rate,nb_read_packets:format="
                   "duration -of default=nw=1 " +
                   quoted(file));
}

// A stretch of the fixture, in seconds.
struct Stretch {
    double start;
    double end;
};

// A speech-like mono WAVE file: tone bursts of 1 to 4 s with pauses of 0.4 to 1.2 s that hold a
// faint hiss, the whole at the given gain. The bursts are placed so that 30, 60 and 90 s fall
// inside a burst, where fixed cuts would split a "word". The pauses are returned.
std::vector<Stretch> writeSpeechLike(const fs::path& path, double seconds, double gain) {
    constexpr int kRate = 16000;
    const double bursts[] = {2.2, 3.7, 1.4, 3.1, 2.6, 1.9, 3.9, 1.2, 2.8, 3.3};
    const double pauses[] = {0.6, 1.1, 0.45, 0.8, 1.2, 0.5, 0.9, 0.7};
    std::vector<Stretch> quiet;
    std::vector<std::int16_t> samples;
    samples.reserve(static_cast<size_t>(seconds * kRate));
    double t = 0;
    std::uint32_t noise = 12345;
    for (int i = 0; t < seconds; ++i) {
        const double burst = bursts[i % 10];
        const double pause = pauses[i % 8];
        for (const auto& [length, loud] : {std::pair{burst, true}, std::pair{pause, false}}) {
            const double end = std::min(t + length, seconds);
            if (!loud) {
                quiet.push_back({t, end});
            }
            while (static_cast<double>(samples.size()) / kRate < end) {
                const double now = static_cast<double>(samples.size()) / kRate;
                noise = noise * 1664525u + 1013904223u;
                const double hiss = (static_cast<double>(noise >> 16) / 65536.0 - 0.5) * 0.002;
                const double tone = loud ? 0.5 * std::sin(2 * M_PI * (180 + 40 * (i % 3)) * now) *
                                               std::sin(2 * M_PI * 3 * now + 1)
                                         : 0;
                samples.push_back(
                    static_cast<std::int16_t>(std::lround(gain * (tone + hiss) * 32767)));
            }
            t = end;
        }
    }
    std::ofstream out(path, std::ios::binary);
    auto put = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            out.put(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    put(36 + dataBytes, 4);
    out.write("WAVEfmt ", 8);
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(kRate, 4);
    put(kRate * 2, 4);
    put(2, 2);
    put(16, 2);
    out.write("data", 4);
    put(dataBytes, 4);
    out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
    return quiet;
}

class PauseAndOriginal : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "sonvark-pause-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        inputs = new fs::path(pattern);
        speechPauses = new std::vector<Stretch>();
        quietPauses = new std::vector<Stretch>();
    }

    // The input of that name, made when a test first needs it and shared by the tests that
    // follow in the same process. ctest runs each test in a process of its own, so inputs made
    // for the whole suite up front would all be made again for every test.
    static fs::path media(const std::string& name) {
        const fs::path path = *inputs / name;
        if (fs::exists(path)) {
            return path;
        }
        const std::string ffmpeg = std::string(SONVARK_FFMPEG) + " -v error -y ";
        if (name == "talk.wav") {
            *speechPauses = writeSpeechLike(path, 75, 1.0);
        } else if (name == "quiet.wav") {
            // The same recording 30 dB quieter: a fixed threshold would take it all for a pause.
            *quietPauses = writeSpeechLike(path, 75, 0.0316);
        } else if (name == "tone.wav") {
            capture(ffmpeg + "-f lavfi -i sine=frequency=440:duration=70 -ac 2 " + quoted(path));
        } else if (name == "antiphase.wav") {
            // The tone with its right channel inverted from 50 to 58 s: a mix of the two
            // channels is silent there, the recording is not.
            capture(
                ffmpeg +
                "-f lavfi -i \"aevalsrc=0.5*sin(2*PI*440*t)|0.5*sin(2*PI*440*t)*(1-2*between(t\\,"
                "50\\,58)):s=44100:d=70\" " +
                quoted(path));
        } else if (name == "tone.mp3") {
            capture(ffmpeg + "-i " + quoted(media("tone.wav")) + " -b:a 128k " + quoted(path));
        } else if (name == "tone.flac") {
            capture(ffmpeg + "-i " + quoted(media("tone.wav")) + " " + quoted(path));
        } else if (name == "tone.m4a") {
            capture(ffmpeg + "-i " + quoted(media("tone.wav")) + " -c:a aac -b:a 96k " +
                    quoted(path));
        } else if (name == "misjudged.mp3") {
            // A VBR MP3 without a Xing header that starts silent: the converter estimates its
            // duration from the first frames' low bitrate, about three times too long.
            capture(ffmpeg +
                    "-f lavfi -i anoisesrc=d=70:a=0.3 -af \"volume='if(lt(t,5),0,1)':eval=frame\" "
                    "-ac 2 -ar 44100 -q:a 2 -write_xing 0 " +
                    quoted(path));
        } else if (name == "clip.mp4") {
            capture(ffmpeg +
                    "-f lavfi -i testsrc=size=64x48:rate=5:duration=35 -f lavfi -i "
                    "sine=frequency=330:duration=35 -c:v mpeg4 -c:a aac -shortest " +
                    quoted(path));
        } else {
            ADD_FAILURE() << "no input is made under the name " << name;
        }
        return path;
    }
    static void TearDownTestSuite() {
        fs::remove_all(*inputs);
        delete inputs;
        delete speechPauses;
        delete quietPauses;
    }

    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sonvark-pause-run-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "data");
        const std::string name = "svq" + std::to_string(getpid() % 1000000);
        fs::create_symlink(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", root / "data" / name);
        converter = {(root / "data" / name).string()};
        options.soundReminder = settings::kSoundReminderOff;
    }
    void TearDown() override { fs::remove_all(root); }

    // Cuts one input into 30-second pieces of the format; the outcome of the file.
    FileOutcome cut(const std::string& input, int formatIndex) {
        test::RecordingRunView view;
        view.choices.formatIndex = formatIndex;
        view.choices.splitText = "30";
        view.choices.unitIndex = 0;
        view.choices.outputFolder = (root / ("out" + std::to_string(++runs))).string();
        filelist::FileList files;
        files.append({media(input).string(), input, "X"});
        ConversionRun run(view, files, options, *codePage,
                          RunFolders{root.string(), (root / "staging").string()}, converter);
        EXPECT_EQ(run.start(), StartResult::Armed);
        run.runToEnd();
        EXPECT_EQ(run.lastReport().converted, 1) << input;
        // The bar never went back over the search and the pieces; the last value empties it.
        if (view.fractions.size() > 1) {
            EXPECT_TRUE(std::is_sorted(view.fractions.begin(), view.fractions.end() - 1)) << input;
        }
        if (view.outcomes.size() != 1) {
            ADD_FAILURE() << input << ": " << view.outcomes.size() << " outcomes";
            return {};
        }
        return view.outcomes.front();
    }

    // Where each piece but the last ends in the input, from the decoded lengths.
    static std::vector<double> cutsOf(const std::vector<std::string>& pieces, double& total) {
        std::vector<double> cuts;
        total = 0;
        for (const std::string& piece : pieces) {
            total += decodedSeconds(piece);
            cuts.push_back(total);
        }
        cuts.pop_back();
        return cuts;
    }

    static fs::path* inputs;
    static std::vector<Stretch>* speechPauses;
    static std::vector<Stretch>* quietPauses;
    fs::path root;
    int runs = 0;
    ConverterLocation converter;
    settings::OptionValues options;
    std::unique_ptr<platform::CodePage> codePage = platform::makeUtf8CodePage();
};

fs::path* PauseAndOriginal::inputs = nullptr;
std::vector<Stretch>* PauseAndOriginal::speechPauses = nullptr;
std::vector<Stretch>* PauseAndOriginal::quietPauses = nullptr;

constexpr int kWav = 3;

// WAVE pieces are cut to the sample, so a cut seen in their lengths is where the plan put it.
TEST_F(PauseAndOriginal, EveryCutOfASpeechLikeRecordingFallsInsideAPause) {
    options.cutInPause = 1;
    options.pauseWindowSeconds = 10;
    struct Case {
        const char* input;
        const std::vector<Stretch>* pauses;
    };
    for (const Case& c : {Case{"talk.wav", speechPauses}, Case{"quiet.wav", quietPauses}}) {
        SCOPED_TRACE(c.input);
        const FileOutcome outcome = cut(c.input, kWav);
        EXPECT_EQ(outcome.note, "");
        ASSERT_GE(outcome.pieces.size(), 3u);
        double total = 0;
        const std::vector<double> cuts = cutsOf(outcome.pieces, total);
        EXPECT_NEAR(total, 75.0, 0.001) << "the pieces add up to the input";
        double previous = 0;
        for (const double at : cuts) {
            EXPECT_LE(at - previous, 30.0 + 0.001) << "a piece is never longer than 30 s";
            EXPECT_GE(at - previous, 20.0 - 0.001) << "at most the window shorter";
            previous = at;
            const bool inAPause =
                std::any_of(c.pauses->begin(), c.pauses->end(), [at](const Stretch& p) {
                    return p.start + 0.05 <= at && at <= p.end - 0.05;
                });
            EXPECT_TRUE(inAPause) << "cut at " << at << " s";
        }
    }
}

// A steady tone has no pause, and neither has one whose stereo channels are in opposite phase
// for a while: only a stretch where every channel is quiet is a pause.
TEST_F(PauseAndOriginal, AFileWithoutAPauseKeepsItsFixedCuts) {
    options.cutInPause = 1;
    options.pauseWindowSeconds = 10;
    for (const char* input : {"tone.wav", "antiphase.wav"}) {
        SCOPED_TRACE(input);
        const FileOutcome outcome = cut(input, kWav);
        double total = 0;
        const std::vector<double> cuts = cutsOf(outcome.pieces, total);
        ASSERT_EQ(cuts.size(), 2u);
        EXPECT_NEAR(cuts[0], 30.0, 0.001);
        EXPECT_NEAR(cuts[1], 60.0, 0.001);
        EXPECT_NEAR(total, 70.0, 0.001);
    }
}

// Copied pieces begin and end on the input's frames, so a piece may be a few frames longer or
// shorter than asked; together they hold the input's audio within that.
TEST_F(PauseAndOriginal, OriginalAudioKeepsItsCodecAndBitrateInPiecesThatDecode) {
    struct Case {
        const char* input;
        const char* extension;
        const char* codec;
        double frameSeconds;
        bool copied;
    };
    const Case cases[] = {
        {"tone.mp3", ".mp3", "mp3", 0.026, true},
        // FLAC is encoded again with its own codec: the same samples, cut to the sample.
        {"tone.flac", ".flac", "flac", 0.0001, false},
        {"tone.m4a", ".m4a", "aac", 0.023, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const fs::path input = media(c.input);
        const FileOutcome outcome = cut(c.input, settings::kOriginalFormat);
        EXPECT_EQ(outcome.note, "");
        ASSERT_EQ(outcome.pieces.size(), 3u);
        const std::string inputStated = lookAt(input);
        const double inputBitrate = std::atof(valueIn(inputStated, "bit_rate").c_str());
        double total = 0;
        long packets = 0;
        for (size_t i = 0; i < outcome.pieces.size(); ++i) {
            const fs::path piece = outcome.pieces[i];
            SCOPED_TRACE(piece.filename().string());
            EXPECT_EQ(piece.extension(), c.extension);
            const std::string stated = lookAt(piece);
            EXPECT_EQ(valueIn(stated, "codec_name"), c.codec);
            EXPECT_EQ(valueIn(stated, "sample_rate"), valueIn(inputStated, "sample_rate"));
            EXPECT_EQ(valueIn(stated, "channels"), valueIn(inputStated, "channels"));
            if (std::string(c.codec) != "flac") {
                const double bitrate = std::atof(valueIn(stated, "bit_rate").c_str());
                EXPECT_NEAR(bitrate, inputBitrate, inputBitrate * 0.05);
            }
            EXPECT_EQ(decodeErrors(piece), "");
            packets += std::atol(valueIn(stated, "nb_read_packets").c_str());
            const double seconds = decodedSeconds(piece);
            EXPECT_NEAR(seconds, i < 2 ? 30.0 : 10.0, 3 * c.frameSeconds + 0.001);
            // The header states the piece's own length, not the input's: within the frames the
            // decoder drops (the encoder's delay, the padding, a first frame it cannot decode).
            EXPECT_NEAR(std::atof(valueIn(stated, "duration").c_str()), seconds,
                        std::max(0.1, 4 * c.frameSeconds));
            total += seconds;
        }
        // Copied pieces share out the input's packets: none doubled at a cut, none lost.
        if (c.copied) {
            EXPECT_EQ(packets, std::atol(valueIn(inputStated, "nb_read_packets").c_str()));
        }
        // A copied piece begins and ends on the input's frames, and an MP3 decoder loses the
        // first frame of a piece whose bit reservoir lies in the piece before: about a frame per
        // cut, nothing lost beyond that.
        EXPECT_NEAR(total, decodedSeconds(input), 3 * c.frameSeconds + 0.001);
    }
}

// Pieces planned past the real end of the audio receive nothing; none of them is left behind
// or reported, and the pieces that hold the audio share out all of its packets.
TEST_F(PauseAndOriginal, CopiedPiecesPlannedPastTheEndOfTheAudioAreNotLeft) {
    const fs::path input = media("misjudged.mp3");
    ASSERT_GT(std::atof(probed(input, "format=duration").c_str()), 150.0)
        << "the fixture's duration is no longer misjudged";
    const FileOutcome outcome = cut("misjudged.mp3", settings::kOriginalFormat);
    ASSERT_EQ(outcome.pieces.size(), 3u);
    long packets = 0;
    for (const std::string& piece : outcome.pieces) {
        EXPECT_EQ(decodeErrors(piece), "") << piece;
        packets += std::atol(packetsIn(piece).c_str());
    }
    EXPECT_EQ(packets, std::atol(packetsIn(input).c_str()));
    size_t files = 0;
    for (const auto& entry :
         fs::directory_iterator(fs::path(outcome.pieces.front()).parent_path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 3u) << "only the pieces that hold audio are in the output folder";
}

// How many processes run the program by that path, as their first argument names it.
int processesOf(const std::string& programPath) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        std::ifstream in(entry.path() / "cmdline", std::ios::binary);
        std::string first;
        if (in && std::getline(in, first, '\0') && first == programPath) {
            ++count;
        }
    }
    return count;
}

// A long file is searched in two halves side by side; a stop while both run waits for both
// and leaves neither a converter nor a piece.
TEST_F(PauseAndOriginal, AStopWhileBothHalvesSearchLeavesNothing) {
    const fs::path hour = root / "hour.wav";
    capture(std::string(SONVARK_FFMPEG) +
            " -v error -f lavfi -i sine=frequency=440:sample_rate=8000:duration=3600 "
            "-c:a pcm_u8 -y " +
            quoted(hour));
    ASSERT_TRUE(fs::exists(hour));
    options.cutInPause = 1;
    test::RecordingRunView view;
    view.choices.formatIndex = settings::kOriginalFormat;
    view.choices.splitText = "5";
    view.choices.unitIndex = 1;
    view.choices.outputFolder = (root / "out").string();
    filelist::FileList files;
    files.append({hour.string(), "hour.wav", "WAV"});
    ConversionRun run(view, files, options, *codePage,
                      RunFolders{root.string(), (root / "staging").string()}, converter);
    ASSERT_EQ(run.start(), StartResult::Armed);
    bool bothSeen = false;
    run.runToEnd([&] {
        if (!bothSeen && processesOf(converter.programPath) == 2) {
            bothSeen = true;
            run.stop();
        }
    });
    EXPECT_TRUE(bothSeen) << "the halves never ran side by side";
    EXPECT_EQ(run.lastReport().ending, RunReport::Ending::Interrupted);
    EXPECT_EQ(run.lastReport().stopped, std::vector<std::string>{hour.string()});
    EXPECT_EQ(processesOf(converter.programPath), 0);
    EXPECT_FALSE(platform::isProgramRunning(converter.programPath));
    EXPECT_FALSE(fs::exists(root / "out") && !fs::is_empty(root / "out"));
    EXPECT_EQ(view.caption, "Stopped.");
}

TEST_F(PauseAndOriginal, AVideoFilesAudioIsConvertedToMp3AndTheReportSaysSo) {
    const FileOutcome outcome = cut("clip.mp4", settings::kOriginalFormat);
    ASSERT_EQ(outcome.pieces.size(), 2u);
    EXPECT_TRUE(outcome.pieces[0].ends_with("00000.mp3")) << outcome.pieces[0];
    EXPECT_EQ(probed(outcome.pieces[0], "stream=codec_name"), "mp3");
    EXPECT_NE(outcome.note.find("Converted to MP3"), std::string::npos) << outcome.note;
}

} // namespace
} // namespace sonvark::engine
