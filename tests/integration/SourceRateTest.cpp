// "As the source" with the real converter: the pieces keep the input's own sample rate and
// channel count, or get the nearest the format's encoder takes, and the file's line says so.

#include "MediaCorpus.h"

#include <gtest/gtest.h>

namespace sonvark::test {
namespace {

class SourceRateTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(input);
        fs::create_directories(scratch);
        fs::create_directories(temporary);
    }

    // A tone of 2.5 seconds at the rate and channel count given: two pieces of 1 s, since the
    // last half second joins the last piece.
    void makeWave(const std::string& name, int rate, int channels) {
        const auto made =
            runProgram({SONVARK_FFMPEG, "-v", "error", "-y", "-f", "lavfi", "-i",
                        "sine=frequency=440:duration=2.5:sample_rate=" + std::to_string(rate),
                        "-ac", std::to_string(channels), input + "/" + name},
                       scratch);
        ASSERT_EQ(made.status, 0) << made.err;
    }

    ProgramResult convert(const std::string& format, const std::string& name) {
        std::vector<std::string> arguments = {
            SONVARK_CLI, "--format", format,       "--bitrate",       "128",
            "--rate",    "source",   "--channels", "source",          "--split",
            "1s",        "--output", output,       input + "/" + name};
        return runProgram(arguments, scratch, tree.root(),
                          {{"TMPDIR", temporary}, {"XDG_CONFIG_HOME", tree / "config"}});
    }

    // "<rate>,<channels>" of every piece of the input's base name in the output folder.
    std::vector<std::string> shapes(const std::string& baseName, const std::string& extension) {
        std::vector<std::string> found;
        for (const std::string& piece : namesIn(output)) {
            if (!piece.starts_with(baseName) || !piece.ends_with("." + extension)) {
                continue;
            }
            const auto probed = runProgram({SONVARK_FFPROBE, "-v", "error", "-select_streams",
                                            "a:0", "-show_entries", "stream=sample_rate,channels",
                                            "-of", "csv=p=0", output + "/" + piece},
                                           scratch);
            found.push_back(probed.out.substr(0, probed.out.find('\n')));
        }
        return found;
    }

    TempTree tree;
    const std::string input = tree / "in";
    const std::string output = tree / "out";
    const std::string temporary = tree / "tmp";
    const fs::path scratch = tree.root() / "scratch";
};

TEST_F(SourceRateTest, MonoSpeechRateStaysAsItIsInMp3AndOgg) {
    makeWave("talk.wav", 22050, 1);
    for (const std::string format : {"mp3", "ogg"}) {
        SCOPED_TRACE(format);
        const ProgramResult result = convert(format, "talk.wav");
        ASSERT_EQ(result.status, 0) << result.out << result.err;
        EXPECT_EQ(result.out.find("cannot take"), std::string::npos) << result.out;
        const std::vector<std::string> pieces = shapes("talk", format);
        EXPECT_EQ(pieces.size(), 2U);
        for (const std::string& shape : pieces) {
            EXPECT_EQ(shape, "22050,1");
        }
    }
}

TEST_F(SourceRateTest, ARateTheEncoderCannotTakeBecomesTheNearestAndTheLineSaysSo) {
    makeWave("studio.wav", 96000, 2);
    const ProgramResult result = convert("mp3", "studio.wav");
    ASSERT_EQ(result.status, 0) << result.out << result.err;
    EXPECT_NE(result.out.find("MP3 cannot take its 96000 Hz, so its pieces have 48000 Hz."),
              std::string::npos)
        << result.out;
    const std::vector<std::string> pieces = shapes("studio", "mp3");
    EXPECT_EQ(pieces.size(), 2U);
    for (const std::string& shape : pieces) {
        EXPECT_EQ(shape, "48000,2");
    }
}

} // namespace
} // namespace sonvark::test
