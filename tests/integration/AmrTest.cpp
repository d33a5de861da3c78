/*
 * Tests AMR-NB output end to end with the real converter and ffprobe: tones made by the converter
 * go through encodeAmrFile directly, and through a whole ConversionRun that splits an input into
 * pieces. probe and decodesCleanly run the external tools in a scratch folder and read their text
 * output; each test's TempTree holds every file it makes. The fixture skips every test when the
 * build has no AMR encoder, so on such builds they are reported as skipped.
 */
#include "../engine/RecordingRunView.h"
#include "../support/ConverterLink.h"
#include "MediaCorpus.h"
#include "engine/amr/AmrNbEncoder.h"
#include "engine/run/ConversionRun.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;
using test::runProgram;

// What ffprobe tells of a file's one audio stream.
struct Probe {
    // Fields the probe output does not set keep these empty or zero values, so a missing stream
    // shows up as a mismatch in the checks.
    std::string codec;
    int sampleRate = 0;
    int channels = 0;
    double seconds = 0;
};

std::optional<Probe> probe(const fs::path& path, const fs::path& scratch) {
    const auto probed = runProgram({SONVARK_FFPROBE, "-v", "error", "-show_entries",
                                    "stream=codec_name,sample_rate,channels:format=duration", "-of",
                                    "default=noprint_wrappers=1", path.string()},
                                   scratch);
    // A failed probe gives no result, so callers check has_value before reading any field.
    if (probed.status != 0) {
        return std::nullopt;
    }
    Probe found;
    std::istringstream in(probed.out);
    for (std::string line; std::getline(in, line);) {
        // A line without '=' gets npos here; substr(0, npos) and the wrapped npos + 1 == 0 both
        // give the whole line, so it matches no key and is ignored.
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "codec_name") {
            found.codec = value;
        } else if (key == "sample_rate") {
            // atoi and atof give 0 for text that is not a number, so an unknown rate or duration
            // reads as zero.
            found.sampleRate = std::atoi(value.c_str());
        } else if (key == "channels") {
            found.channels = std::atoi(value.c_str());
        } else if (key == "duration") {
            found.seconds = std::atof(value.c_str());
        }
    }
    return found;
}

// Whether the converter decodes the whole file without a word of complaint.
bool decodesCleanly(const fs::path& path, const fs::path& scratch) {
    const auto decoded = runProgram(
        {SONVARK_FFMPEG, "-v", "error", "-i", path.string(), "-f", "null", "-"}, scratch);
    // With -v error the converter prints only errors, so any text on stderr counts as a failed
    // decode even when the exit status is 0.
    return decoded.status == 0 && decoded.err.empty();
}

class AmrIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        if (!AmrNbEncoder::available()) {
            GTEST_SKIP() << "this build has no AMR encoder library";
        }
    }

    // A tone made by the real converter with the given output options.
    fs::path tone(const std::string& name, const std::string& seconds,
                  const std::vector<std::string>& options) {
        const fs::path path = tree.root() / name;
        // The options sit after the generated input and before the output path, so they apply to
        // the written file.
        std::vector<std::string> arguments = {
            SONVARK_FFMPEG, "-v",    "error", "-y",
            "-f",           "lavfi", "-i",    "sine=frequency=440:duration=" + seconds};
        arguments.insert(arguments.end(), options.begin(), options.end());
        arguments.push_back(path.string());
        const auto made = runProgram(arguments, tree.root());
        // EXPECT, not ASSERT, because gtest's ASSERT only works in functions returning void.
        EXPECT_EQ(made.status, 0) << made.err;
        return path;
    }

    test::TempTree tree;
};

TEST_F(AmrIntegration, TheEncodedToneIsAmrNbThatTheConverterPlaysBack) {
    // 8 kHz mono 16-bit PCM is the one wave format the encoder takes; the three variations below
    // are refused.
    const fs::path wave = tone("tone.wav", "3.3", {"-ar", "8000", "-ac", "1", "-c:a", "pcm_s16le"});
    const fs::path amr = tree.root() / "tone.amr";

    ASSERT_EQ(encodeAmrFile(wave.string(), amr.string()), AmrDone{});

    // Every AMR-NB storage file starts with this magic line.
    EXPECT_TRUE(test::readWhole(amr).starts_with("#!AMR\n"));
    const auto found = probe(amr, tree.root());
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->codec, "amr_nb");
    EXPECT_EQ(found->sampleRate, 8000);
    EXPECT_EQ(found->channels, 1);
    EXPECT_NEAR(found->seconds, 3.3, 0.02); // within one 20 ms frame
    EXPECT_TRUE(decodesCleanly(amr, tree.root()));
}

TEST_F(AmrIntegration, WavesTheConverterWritesInAnotherFormatAreRefused) {
    struct Case {
        std::string what;
        std::vector<std::string> options;
    };
    const Case cases[] = {
        {"44100 Hz", {"-ar", "44100", "-ac", "1", "-c:a", "pcm_s16le"}},
        {"mu-law samples", {"-ar", "8000", "-ac", "1", "-c:a", "pcm_mulaw"}},
        {"stereo", {"-ar", "8000", "-ac", "2", "-c:a", "pcm_s16le"}},
    };
    for (const Case& c : cases) {
        const fs::path wave = tone("other.wav", "1", c.options);
        const fs::path amr = tree.root() / "other.amr";
        EXPECT_EQ(encodeAmrFile(wave.string(), amr.string()),
                  std::optional<AmrError>(AmrError{AmrError::Kind::WrongFormat}))
            << c.what;
        // A refused wave leaves no partial output file behind.
        EXPECT_FALSE(fs::exists(amr)) << c.what;
    }
}

// 10.5 s in 3-second pieces: three whole pieces and a rest of half a piece. The case needs a few
// pieces, not long ones.
TEST_F(AmrIntegration, AnInputGivesFourPlayableAmrPiecesOfTheAskedLength) {
    const ConverterLocation converter{
        test::linkConverter(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", tree.root() / "data")};
    const std::string staging = tree / "staging";
    const fs::path input = tone("talk.mp3", "10.5", {});

    test::RecordingRunView view;
    view.choices.outputFolder = tree / "out";
    // 3 seconds per piece over 10.5 s: 10.5 / 3 gives pieces of 3, 3, 3 and 1.5 s.
    view.choices.splitText = "3";
    view.choices.formatIndex = 7; // AMR
    filelist::FileList files;
    files.append({input.string(), "talk.mp3", "MP3"});
    settings::OptionValues options;
    const auto codePage = platform::makeUtf8CodePage();
    ConversionRun run(view, files, options, *codePage, RunFolders{tree.root().string(), staging},
                      converter);
    ASSERT_EQ(run.start(), StartResult::Armed);
    run.runToEnd();

    EXPECT_TRUE(view.notices().empty()) << view.notices().front();
    EXPECT_TRUE(run.lastReport().failed.empty());
    EXPECT_EQ(view.caption, "Done.");
    const RunReport& report = run.lastReport();
    EXPECT_EQ(report.converted, 1);
    const std::vector<double> lengths = {3, 3, 3, 1.5};
    ASSERT_EQ(report.pieces.size(), lengths.size());
    for (size_t n = 0; n < lengths.size(); ++n) {
        // Piece names are the input's base name and a five-digit index: n = 3 gives talk00003.amr.
        const fs::path piece = tree.root() / "out" / ("talk0000" + std::to_string(n) + ".amr");
        EXPECT_EQ(report.pieces[n], piece.string());
        const auto found = probe(piece, tree.root());
        ASSERT_TRUE(found.has_value()) << piece;
        EXPECT_EQ(found->codec, "amr_nb") << piece;
        EXPECT_EQ(found->sampleRate, 8000) << piece;
        EXPECT_EQ(found->channels, 1) << piece;
        EXPECT_NEAR(found->seconds, lengths[n], 0.1) << piece;
        EXPECT_TRUE(decodesCleanly(piece, tree.root())) << piece;
    }
    // Only the pieces are in the output folder, and the staging folder holds no WAVE piece.
    EXPECT_EQ(std::distance(fs::directory_iterator(tree.root() / "out"), fs::directory_iterator()),
              4);
    EXPECT_TRUE(fs::is_empty(fs::path(staging) / "amr"));
    // The bar went up to the end and never back while the file was converted.
    const auto& fractions = view.fractions;
    ASSERT_GE(fractions.size(), 2u);
    // The last fraction is left out of the order check; the one before it must be exactly 1, the
    // bar's end.
    EXPECT_TRUE(std::is_sorted(fractions.begin(), fractions.end() - 1));
    EXPECT_DOUBLE_EQ(fractions[fractions.size() - 2], 1.0);
}

} // namespace
} // namespace sonvark::engine
