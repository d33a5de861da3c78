// The converter commands run by the real FFmpeg behind data/conv, on a tone made for the test.
#include "../support/NamedFakeConv.h"
#include "../support/TestHost.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/process/ConsoleRunner.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sstream>
#include <thread>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    std::optional<platform::ExitStatus> status;
    std::string output;
};

// Runs a helper program (FFmpeg itself, ffprobe) to its end and collects what it printed.
ProgramRun runProgram(const std::vector<std::string>& arguments) {
    auto started = platform::ChildProcess::start(arguments);
    if (!started.has_value()) {
        return {};
    }
    auto& child = *started;
    ProgramRun run;
    for (;;) {
        const bool ended = child.tryReap();
        platform::ReadResult read = child.read(65536);
        if (read.kind == platform::ReadResult::Kind::Data) {
            run.output += read.bytes;
            continue;
        }
        if (read.kind != platform::ReadResult::Kind::Nothing || ended) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (const auto status = child.waitForExit()) {
        run.status = *status;
    }
    return run;
}

bool succeeded(const ProgramRun& run) {
    return run.status && run.status->kind == platform::ExitStatus::Kind::Exited &&
           run.status->value == 0;
}

// The playing time of a media file, from the first to the end of the last audio packet that
// ffprobe reads from it; nothing when ffprobe cannot read it. The packets are counted rather
// than the header's duration, because pieces written as a stream (FLAC) carry none and pieces
// that keep the input's timestamps (WMA) claim their end time as their length.
std::optional<double> playingTime(const std::string& path) {
    const ProgramRun run =
        runProgram({SONVARK_FFPROBE, "-v", "error", "-select_streams", "a:0", "-show_entries",
                    "packet=pts_time,duration_time", "-of", "csv=p=0", path});
    if (!succeeded(run)) {
        return std::nullopt;
    }
    std::istringstream lines(run.output);
    std::string line;
    std::optional<double> first;
    double end = 0;
    while (std::getline(lines, line)) {
        double start = 0;
        double length = 0;
        if (std::sscanf(line.c_str(), "%lf,%lf", &start, &length) == 2) {
            if (!first) {
                first = start;
            }
            end = start + length;
        }
    }
    if (!first) {
        return std::nullopt;
    }
    return end - *first;
}

// The converter's last line that reports a problem.
std::string lastErrorLine(const std::string& output) {
    std::istringstream lines(output);
    std::string line;
    std::string found;
    while (std::getline(lines, line, '\n')) {
        if (line.find("rror") != std::string::npos || line.find("encoder") != std::string::npos) {
            found = line;
        }
    }
    return found;
}

// One folder per test run holding the tone and the outputs, removed afterwards.
class ConverterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = fs::temp_directory_path() / "sonvark-converter-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // A program folder of the suite's own, whose data/conv leads to the build's converter:
        // nothing that ends converters by the build's own path can end these.
        fs::create_directories(folder_ / "program" / "data");
        fs::create_symlink(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv",
                           folder_ / "program" / "data" / "conv");
        // 9.5 s: cut into 3-second pieces, three whole pieces and a rest of half a second. The
        // cases need a few pieces, not long ones, and the encoding is most of their time.
        const ProgramRun tone = runProgram(
            {SONVARK_FFMPEG, "-nostdin", "-v", "error", "-f", "lavfi", "-i",
             "sine=frequency=440:duration=9.5:sample_rate=8000", (folder_ / "tone.wav").string()});
        ASSERT_TRUE(succeeded(tone)) << tone.output;
    }
    static void TearDownTestSuite() {
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    ConverterTest() : runner(*codePage, watched) {}

    ConverterSettings settingsFor(const std::string& input, const std::string& outputFolder) {
        ConverterSettings settings;
        settings.programFolder = (folder_ / "program").string();
        settings.stagingFolder = folder_.string();
        settings.input = input;
        settings.outputFolder = outputFolder;
        return settings;
    }

    std::string makeFolder(const std::string& name) {
        const fs::path made = folder_ / name;
        fs::create_directories(made);
        return made.string();
    }

    static fs::path folder_;
    std::unique_ptr<platform::CodePage> codePage = platform::makeUtf8CodePage();
    // Nothing but the runner's own child is waited for: a converter run by anybody else must
    // not hold these up.
    WatchedConverter watched;
    ConsoleRunner runner;
};

fs::path ConverterTest::folder_;

TEST_F(ConverterTest, ProbePrintsTheDuration) {
    const CommandResult result =
        runner.runToEnd(probeCommand(settingsFor((folder_ / "tone.wav").string(), "")));
    ASSERT_TRUE(result.has_value());
    const std::string& output = result->output;
    EXPECT_NE(output.find("Duration: 00:00:09.50,"), std::string::npos) << output;
}

// The FLAC file itself tells its duration, which spares a whole decode; the decode and the
// probe of the decoded copy stay as the fallback for a file that tells none.
TEST_F(ConverterTest, FlacInputTellsItsDurationAndCanBeDecodedAndItsCopyProbed) {
    const std::string flac = (folder_ / "Song.Live.flac").string();
    ASSERT_TRUE(succeeded(runProgram({SONVARK_FFMPEG, "-nostdin", "-v", "error", "-y", "-i",
                                      (folder_ / "tone.wav").string(), flac})));
    const ConverterSettings settings = settingsFor(flac, makeFolder("flac-out"));
    fs::remove(decodedWavePath(settings.stagingFolder));

    const std::string own = runner.runToEnd(probeCommand(settings))->output;
    EXPECT_NE(own.find("\n  Duration: 00:00:09.5"), std::string::npos) << own;

    const CommandResult decode = runner.runToEnd(decodeCommand(settings));
    EXPECT_EQ(decode->exitStatus, std::optional<int>(0)) << decode->output;
    EXPECT_TRUE(fs::exists(decodedWavePath(settings.stagingFolder)));

    const std::string probe = runner.runToEnd(decodedProbeCommand(settings))->output;
    EXPECT_NE(probe.find("tmp.wav"), std::string::npos);
    EXPECT_NE(probe.find("Duration: 00:00:09.5"), std::string::npos) << probe;
}

TEST_F(ConverterTest, PercentInTheNameReachesThePiecesOnce) {
    const std::string input = (folder_ / "100% Hits.wav").string();
    fs::copy_file(folder_ / "tone.wav", input, fs::copy_options::overwrite_existing);
    const std::string output = makeFolder("50% off");
    const CommandResult result = runner.runToEnd(conversionCommand(
        settingsFor(input, output), PieceLength().next("6", settings::Unit::seconds)));
    EXPECT_EQ(result->exitStatus, std::optional<int>(0)) << result->output;
    EXPECT_TRUE(playingTime(output + "/100% Hits00000.mp3").has_value());
    EXPECT_TRUE(playingTime(output + "/100% Hits00001.mp3").has_value());
    EXPECT_FALSE(fs::exists(output + "/100% Hits00002.mp3"));
}

TEST_F(ConverterTest, EveryFormatCutsAToneIntoPiecesOfTheAskedLength) {
    const std::string input = (folder_ / "tone.wav").string();
    const std::string extensions[] = {"mp3", "wma", "ogg", "wav", "flac",
                                      "ac3", "aac", "amr", "mpg"};
    constexpr int kAmr = 7;
    for (int format = 0; format < 9; ++format) {
        SCOPED_TRACE(extensions[format]);
        const std::string output = makeFolder("pieces-" + extensions[format]);
        ConverterSettings settings = settingsFor(input, output);
        settings.audio.format = static_cast<settings::Format>(format);
        const CommandResult result = runner.runToEnd(
            conversionCommand(settings, PieceLength().next("3", settings::Unit::seconds)));
        ASSERT_TRUE(result.has_value());

        const auto piece = [&](int n) {
            char number[8];
            std::snprintf(number, sizeof number, "%05d", n);
            return output + "/tone" + number + "." + extensions[format];
        };
        if (format == kAmr) {
            // This FFmpeg has no AMR-NB encoder: the converter fails and writes nothing. The
            // failure must show as a non-zero exit status so that the run can report it.
            EXPECT_NE(result->exitStatus, std::optional<int>(0));
            EXPECT_TRUE(fs::is_empty(output));
            std::cout << "[ AMR     ] exit "
                      << (result->exitStatus ? std::to_string(*result->exitStatus)
                                             : std::string("none"))
                      << ", last error line: " << lastErrorLine(result->output) << "\n";
            continue;
        }
        EXPECT_EQ(result->exitStatus, std::optional<int>(0)) << result->output;
        double total = 0;
        for (int n = 0; n < 4; ++n) {
            const auto seconds = playingTime(piece(n));
            ASSERT_TRUE(seconds.has_value()) << piece(n);
            EXPECT_GT(*seconds, 0.0) << piece(n);
            total += *seconds;
        }
        EXPECT_FALSE(fs::exists(piece(4)));
        EXPECT_NEAR(total, 9.5, 0.5) << "the pieces must add up to the input";
    }
}

} // namespace
} // namespace sonvark::engine
