#include "../RecordingRunView.h"
#include "../support/FolderNames.h"
#include "../support/ScriptedConverters.h"
#include "../support/TemporaryFolder.h"
#include "engine/amr/AmrNbEncoder.h"
#include "engine/plan/TemporaryPieces.h"
#include "engine/run/ConversionRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDebianList = "Encoders:\n"
                                    " A....D aac    AAC (Advanced Audio Coding)\n"
                                    " A....D flac   FLAC (Free Lossless Audio Codec)\n";
constexpr const char* kFullList = "Encoders:\n"
                                  " A....D aac    AAC (Advanced Audio Coding)\n"
                                  " A....D libopencore_amrnb OpenCORE AMR-NB (codec amr_nb)\n";

std::string little(std::uint32_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// A 16-bit PCM mono 8000 Hz WAVE file of `samples` samples of a square wave, as the converter
// writes the pieces when Sonvark encodes them.
std::string monoWave(std::uint32_t samples) {
    std::string data;
    for (std::uint32_t i = 0; i < samples; ++i) {
        data += little((i / 20) % 2 == 0 ? 3000 : 0xFFFF - 3000, 2);
    }
    const std::string format = little(1, 2) + little(1, 2) + little(8000, 4) + little(16000, 4) +
                               little(2, 2) + little(16, 2);
    const std::string body = "WAVEfmt " + little(16, 4) + format + "data" +
                             little(static_cast<std::uint32_t>(data.size()), 4) + data;
    return "RIFF" + little(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

using test::namesIn;

// A run over scripted converters that answer "-encoders" with the test's list and "-filters"
// with the filter that cuts pieces out of one decode, probe every input as five seconds long, and
// convert by writing the test's piece: to three pieces of an output pattern, or to every output
// file of a command that writes several pieces (each named right before the next "-map", past
// the first output, and last). No process is started, so these tests run alike on every system.
class AmrRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temporary.root();
        fs::create_directories(root / "program");
        fs::create_directories(root / "in");
        staging = (root / "staging").string();
        view.choices.outputFolder = (root / "out").string();
        view.choices.splitText = "2";
        view.choices.formatIndex = 7; // AMR
        for (const char* name : {"a.mp3", "b.mp3"}) {
            std::ofstream(root / "in" / name) << "sound\n";
            files.append({(root / "in" / name).string(), name, "X"});
        }
    }

    // The third WAVE piece, when given, is written with its own bytes instead of the piece's.
    void converterAnswers(const std::string& encoderList, const std::string& piece,
                          const std::optional<std::string>& thirdWave = std::nullopt) {
        converters.when("-encoders", {.prints = {encoderList}});
        converters.when("-filters",
                        {.prints = {" ... asegment          A->N       Segment audio stream.\n"}});
        converters.when("", {.dependsOn = [piece, thirdWave](const CommandLine& command) {
                            return answer(command, piece, thirdWave);
                        }});
    }

    static test::ConverterScript answer(const CommandLine& command, const std::string& piece,
                                        const std::optional<std::string>& thirdWave) {
        const std::vector<std::string>& arguments = command.arguments;
        test::ConverterScript script{
            .prints = {"Input #0, wav, from '" + arguments[2] + "':\n",
                       "  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s\n"}};
        if (arguments.size() == 3) {
            script.prints.push_back("At least one output file must be specified\n");
            script.exitStatus = 1;
            return script;
        }
        script.prints.push_back("size=N/A time=00:00:01.00 bitrate=N/A\r");
        script.prints.push_back("size=N/A time=00:00:05.00 bitrate=N/A\n");
        script.writes = [piece, thirdWave](const CommandLine& conversion) {
            const std::vector<std::string>& given = conversion.arguments;
            const std::string& pattern = given.back();
            const auto at = pattern.find("%05d");
            std::vector<std::string> outputs;
            if (at == std::string::npos) {
                outputs = test::commandOutputs(given);
            } else {
                for (const char* number : {"00000", "00001", "00002"}) {
                    outputs.push_back(pattern.substr(0, at) + number + pattern.substr(at + 4));
                }
            }
            for (const std::string& output : outputs) {
                std::ofstream(output, std::ios::binary)
                    << (thirdWave && output.ends_with("00002.wav") ? *thirdWave : piece);
            }
        };
        return script;
    }

    // The conversions the converter was asked for (one for each file, which writes all of its
    // pieces), and how often it was asked for its list.
    std::vector<std::string> conversions() const {
        std::vector<std::string> found;
        for (const std::string& line : converters.started()) {
            if (line.find(" -y ") != std::string::npos) {
                found.push_back(line);
            }
        }
        return found;
    }
    long encoderQuestions() const {
        const auto& started = converters.started();
        return std::count_if(started.begin(), started.end(), [](const std::string& line) {
            return line.ends_with(" -hide_banner -encoders");
        });
    }

    void run() {
        ConversionRun conversion(view, files, options,
                                 RunFolders{(root / "program").string(), staging}, converters);
        ASSERT_EQ(conversion.start(), StartResult::Armed);
        conversion.runToEnd();
        report = conversion.lastReport();
    }

    const std::vector<std::string> kPieces = {"a00000.amr", "a00001.amr", "a00002.amr",
                                              "b00000.amr", "b00001.amr", "b00002.amr"};
    test::TemporaryFolder temporary{"amr"};
    fs::path root;
    std::string staging;
    test::ScriptedConverters converters;
    test::RecordingRunView view;
    filelist::FileList files;
    settings::OptionValues options;
    RunReport report;
};

TEST_F(AmrRunTest, AConverterWithAnAmrEncoderWritesThePiecesItself) {
    converterAnswers(kFullList, "the converter's AMR piece");
    run();

    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(namesIn(root / "out"), kPieces);
    EXPECT_EQ(readFile(root / "out" / "b00002.amr"), "the converter's AMR piece");
    EXPECT_EQ(encoderQuestions(), 1);
    const auto asked = conversions();
    ASSERT_EQ(asked.size(), 2u);
    // The converter writes each piece under its temporary name; the names above are the ones
    // the pieces took once complete.
    for (const char* piece : {"a00000.amr", "a00001.amr", "a00002.amr"}) {
        EXPECT_NE(asked[0].find("-y -vn -ar 8000 -ab 7.4k -ac 1 -map_chapters -1 " +
                                (root / "out").string() + "/" + temporaryPiecePrefix() + piece),
                  std::string::npos)
            << asked[0];
    }
    EXPECT_FALSE(fs::exists(fs::path(staging) / "amr"));
    EXPECT_EQ(view.amrEncoderMissingTold, 0);
}

TEST_F(AmrRunTest, WithoutTheConvertersEncoderSonvarkEncodesTheWavePieces) {
    if (!AmrNbEncoder::available()) {
        GTEST_SKIP() << "this build has no AMR encoder library";
    }
    converterAnswers(kDebianList, monoWave(16000)); // two seconds: 100 frames
    run();

    EXPECT_EQ(view.amrEncoderMissingTold, 0);
    EXPECT_EQ(report.converted, 2);
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(namesIn(root / "out"), kPieces);
    EXPECT_EQ(report.pieces.size(), 6u);
    for (const std::string& name : kPieces) {
        const std::string bytes = readFile(root / "out" / name);
        EXPECT_TRUE(bytes.starts_with("#!AMR\n")) << name;
        EXPECT_EQ(bytes.size(), 6u + 100 * 20) << name;
    }
    // The list was asked for once in the run, and the converter wrote WAVE pieces into the
    // staging folder, which are gone now that their AMR pieces are made.
    EXPECT_EQ(encoderQuestions(), 1);
    const auto asked = conversions();
    ASSERT_EQ(asked.size(), 2u);
    for (const char* piece : {"/amr/b00000.wav", "/amr/b00001.wav", "/amr/b00002.wav"}) {
        EXPECT_NE(asked[1].find("-y -vn -acodec pcm_s16le -ar 8000 -ac 1 -map_chapters -1 " +
                                staging + piece),
                  std::string::npos)
            << asked[1];
    }
    EXPECT_TRUE(namesIn(fs::path(staging) / "amr").empty());

    // The converter's part fills the first 30% of the bar, the encoding the rest.
    const auto& fractions = view.fractions;
    const auto converted = std::find(fractions.begin(), fractions.end(), 0.3);
    ASSERT_NE(converted, fractions.end());
    EXPECT_TRUE(std::all_of(fractions.begin(), converted, [](double f) { return f <= 0.3; }));
    EXPECT_NE(std::find(converted, fractions.end(), 1.0), fractions.end());
    EXPECT_NE(std::find(view.captions.begin(), view.captions.end(), "30%"), view.captions.end());
    EXPECT_EQ(view.caption, "Done.");
}

TEST_F(AmrRunTest, APieceThatCannotBeEncodedFailsItsFileAndLeavesNothing) {
    converterAnswers(kDebianList, "not a wave file\n");
    run();

    EXPECT_EQ(report.converted, 0);
    ASSERT_EQ(report.failed.size(), 2u);
    if (AmrNbEncoder::available()) {
        EXPECT_EQ(view.amrEncoderMissingTold, 0);
        EXPECT_EQ(report.failed[0].reason, "a00000.amr: The file is not a readable WAVE file.");
        EXPECT_EQ(conversions().size(), 2u) << "each file's one command cuts all of its pieces";
    } else {
        // Without an encoder anywhere the user is told once, at the first AMR file, and no
        // conversion is started.
        EXPECT_EQ(view.amrEncoderMissingTold, 1);
        EXPECT_EQ(report.failed[0].reason,
                  "AMR cannot be encoded: neither the converter nor this Sonvark has an AMR-NB "
                  "encoder.");
        EXPECT_TRUE(conversions().empty());
    }
    EXPECT_EQ(encoderQuestions(), 1);
    EXPECT_TRUE(namesIn(root / "out").empty());
    EXPECT_TRUE(namesIn(fs::path(staging) / "amr").empty());
    EXPECT_EQ(view.caption, "Done. 2 of 2 files failed.");
}

// Sonvark's AMR pieces take their final names only at the file's end, as the converter's own
// do: a file whose third piece cannot be encoded leaves an older set of its names whole, with
// nothing of the new set beside it; without an older set its complete pieces stay.
TEST_F(AmrRunTest, AFileFailingPartWayNeverMixesItsPiecesWithAnOlderSet) {
    if (!AmrNbEncoder::available()) {
        GTEST_SKIP() << "this build has no AMR encoder library";
    }
    struct Case {
        const char* name;
        std::vector<std::string> older;    // a's pieces in the folder before the run
        std::vector<std::string> after;    // a's pieces afterwards
        std::vector<std::string> oldAfter; // those of them still holding the older set
    };
    const Case cases[] = {
        {"an older set of five",
         {"a00000.amr", "a00001.amr", "a00002.amr", "a00003.amr", "a00004.amr"},
         {"a00000.amr", "a00001.amr", "a00002.amr", "a00003.amr", "a00004.amr"},
         {"a00000.amr", "a00001.amr", "a00002.amr", "a00003.amr", "a00004.amr"}},
        {"no older set", {}, {"a00000.amr", "a00001.amr"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        for (const std::string& name : c.older) {
            std::ofstream(root / "out" / name) << "older set\n";
        }
        files.clear();
        files.append({(root / "in" / "a.mp3").string(), "a.mp3", "X"});
        converterAnswers(kDebianList, monoWave(16000), "not a wave file\n");
        run();

        ASSERT_EQ(report.failed.size(), 1u);
        EXPECT_EQ(report.failed[0].reason, "a00002.amr: The file is not a readable WAVE file.");
        EXPECT_EQ(namesIn(root / "out"), c.after) << "no temporary piece is left either";
        for (const std::string& name : c.after) {
            const bool old =
                std::find(c.oldAfter.begin(), c.oldAfter.end(), name) != c.oldAfter.end();
            EXPECT_EQ(readFile(root / "out" / name) == "older set\n", old) << name;
            if (!old) {
                EXPECT_TRUE(readFile(root / "out" / name).starts_with("#!AMR\n")) << name;
            }
        }
        EXPECT_TRUE(namesIn(fs::path(staging) / "amr").empty());
    }
}

} // namespace
} // namespace sonvark::engine
