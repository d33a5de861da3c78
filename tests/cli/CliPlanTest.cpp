// The command line's plan: what it prints for each input, from a stand-in converter that
// reports the duration written in each input file, and that nothing is converted.
#include "cli/CliProgram.h"

#include "../support/ConverterLink.h"
#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace sonvark::cli {
namespace {

using test::makeFolder;
using test::TemporaryFolder;
using test::writeFile;

// The converter answers a probe ("conv -i FILE") with the duration the file holds, and an
// audio stream; a file that holds "damaged" gets the converter's error. Any other command
// would convert, and leaves a mark that the test looks for.
std::vector<std::string> converterActions(const std::string& mark) {
    return {"if:convert",
            "touch:" + mark,
            "exit:1",
            "if:input=damaged",
            "eprint:{input}: Invalid data found when processing input\\n",
            "exit:1",
            "if:any",
            "eprint:Input #0, wav, from '{input}':\\n",
            "eprint:  Duration: {content}, bitrate: 1411 kb/s\\n",
            "eprint:  Stream #0:0: Audio: pcm_s16le, 44100 Hz, 2 channels, s16, 1411 kb/s\\n",
            "eprint:At least one output file must be specified\\n",
            "exit:1"};
}

class CliPlanTest : public ::testing::Test {
protected:
    CliPlanTest() {
        makeFolder(root / "program");
        makeFolder(root / "program/data");
        test::placeActingConverter(root / "program/data/conv",
                                   converterActions(root / "program/data/converted"));
        makeFolder(root / "in");
    }

    std::string input(const std::string& name, const std::string& duration) {
        const std::string path = root / ("in/" + name);
        writeFile(path, duration);
        return path;
    }

    int run(std::vector<std::string> arguments) {
        const CliEnvironment environment{
            root / "program", root / "config", root / "output", root / "stage-", out, err,
        };
        return runCli(arguments, environment);
    }

    std::string line(const std::string& input, const std::string& name, const std::string& start,
                     const std::string& length, const std::string& title,
                     const std::string& track) const {
        return "{\"input\":\"" + input + "\",\"name\":\"" + root / ("out/" + name) +
               "\",\"start\":" + start + ",\"length\":" + length + ",\"title\":" + title +
               ",\"track\":" + track + ",\"note\":null,\"reason\":null}\n";
    }

    TemporaryFolder root;
    std::ostringstream out;
    std::ostringstream err;
};

// Each input's pieces, one line each, in the order of the list: full pieces and a last piece
// that runs to the end, a rest under a second joined to the piece before it, a short file as
// one piece, numbered as the run numbers them; a second input of the same base name gets the
// name the run would give its pieces. Nothing is converted and nothing is written.
TEST_F(CliPlanTest, EachPieceIsOneLineWithItsNameTimesAndTags) {
    const std::string talk = input("talk.wav", "00:01:05.04");
    const std::string joined = input("joined.wav", "00:01:00.50");
    const std::string brief = input("brief.wav", "00:00:03.00");
    makeFolder(root / "in/again");
    const std::string again = root / "in/again/talk.wav";
    writeFile(again, "00:00:40.00");

    const int status =
        run({"--plan", "-f", "ogg", "-s", "30s", "-o", root / "out", talk, joined, brief, again});

    const std::string expected =
        line(talk, "talk00000.ogg", "0.000", "30.000", "\"talk (1/3)\"", "\"1/3\"") +
        line(talk, "talk00001.ogg", "30.000", "30.000", "\"talk (2/3)\"", "\"2/3\"") +
        line(talk, "talk00002.ogg", "60.000", "5.040", "\"talk (3/3)\"", "\"3/3\"") +
        line(joined, "joined00000.ogg", "0.000", "30.000", "\"joined (1/2)\"", "\"1/2\"") +
        line(joined, "joined00001.ogg", "30.000", "30.500", "\"joined (2/2)\"", "\"2/2\"") +
        line(brief, "brief00000.ogg", "0.000", "3.000", "null", "null") +
        line(again, "talk (2)00000.ogg", "0.000", "30.000", "\"talk (1/2)\"", "\"1/2\"") +
        line(again, "talk (2)00001.ogg", "30.000", "10.000", "\"talk (2/2)\"", "\"2/2\"");
    EXPECT_EQ(out.str(), expected);
    EXPECT_EQ(status, 0) << err.str();
    EXPECT_NE(err.str().find("Planned (nothing was converted): 4 of 4 files\n"), std::string::npos)
        << err.str();
    EXPECT_NE(err.str().find("Pieces planned: 8\n"), std::string::npos) << err.str();
    EXPECT_FALSE(std::filesystem::exists(root / "program/data/converted"));
    EXPECT_TRUE(std::filesystem::is_empty(std::filesystem::path(root / "out")));
}

// Pieces that keep the source's tags have no title or track, and a format without tags has
// none either.
TEST_F(CliPlanTest, PiecesWithoutNumberingHaveNoTitleOrTrack) {
    const std::string talk = input("talk.wav", "00:00:40.00");
    for (const auto& settings :
         std::vector<std::vector<std::string>>{{"--no-numbering", "-f", "ogg"}, {"-f", "wav"}}) {
        SCOPED_TRACE(settings[0] + settings[1]);
        out.str("");
        std::vector<std::string> arguments{"--plan", "-s", "30s", "-o", root / "out"};
        arguments.insert(arguments.end(), settings.begin(), settings.end());
        arguments.push_back(talk);
        ASSERT_EQ(run(arguments), 0) << err.str();
        const std::string extension = settings.back() == "wav" ? ".wav" : ".ogg";
        EXPECT_EQ(out.str(),
                  line(talk, "talk00000" + extension, "0.000", "30.000", "null", "null") +
                      line(talk, "talk00001" + extension, "30.000", "10.000", "null", "null"));
    }
}

// An input that cannot be planned gives one line with the converter's reason, a name that
// names nothing one with its own; the others are planned, and the exit status is a failed
// run's.
TEST_F(CliPlanTest, AFailingInputGivesOneLineWithItsReason) {
    const std::string damaged = input("damaged.wav", "damaged");
    const std::string brief = input("brief.wav", "00:00:03.00");
    const std::string missing = root / "in/missing.wav";

    const int status = run({"--plan", "-f", "ogg", "-o", root / "out", damaged, brief, missing});

    const auto failure = [](const std::string& input, const std::string& reason) {
        return "{\"input\":\"" + input +
               "\",\"name\":null,\"start\":null,\"length\":null,\"title\":null,\"track\":null,"
               "\"note\":null,\"reason\":\"" +
               reason + "\"}\n";
    };
    EXPECT_EQ(out.str(), failure(damaged, damaged + ": Invalid data found when processing input") +
                             line(brief, "brief00000.ogg", "0.000", "3.000", "null", "null") +
                             failure(missing, "No such file or folder."));
    EXPECT_EQ(status, 1);
}

TEST_F(CliPlanTest, APlanIsNoReport) {
    EXPECT_EQ(run({"--plan", "--report", "json", input("brief.wav", "00:00:03.00")}), 2);
    EXPECT_NE(err.str().find("--plan and --report cannot be used together"), std::string::npos)
        << err.str();
}

} // namespace
} // namespace sonvark::cli
