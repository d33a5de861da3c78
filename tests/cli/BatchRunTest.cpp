// What batch engines use: a list of inputs from a file or the standard input, and one JSON line
// a file on the standard output while the text for people goes to the error stream.
#include "cli/CliOptions.h"
#include "cli/CliProgram.h"
#include "cli/JsonReport.h"
#include "cli/NameList.h"

#include "../engine/RecordingRunView.h"
#include "../support/ConverterLink.h"
#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

namespace sonvark::cli {
namespace {

using nlohmann::json;
using test::makeFolder;
using test::TemporaryFolder;
using test::writeFile;

// Splits the output at line ends and parses each line on its own, so a report that puts two
// records on one line, or breaks one record across lines, fails here.
std::vector<json> jsonLines(const std::string& text) {
    std::vector<json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(
            json::parse(line)); // throws, and fails the test, on a line that is not JSON
    }
    return lines;
}

// Every record has the same fields of the same types, whatever became of the file.
void expectRecordShape(const json& record) {
    ASSERT_TRUE(record.is_object()) << record;
    EXPECT_TRUE(record.at("input").is_string()) << record;
    EXPECT_TRUE(record.at("outcome").is_string()) << record;
    EXPECT_TRUE(record.at("reason").is_null() || record.at("reason").is_string()) << record;
    EXPECT_TRUE(record.at("note").is_null() || record.at("note").is_string()) << record;
    EXPECT_TRUE(record.at("pieces").is_array()) << record;
    for (const json& piece : record.at("pieces")) {
        EXPECT_TRUE(piece.at("name").is_string()) << record;
        EXPECT_TRUE(piece.at("seconds").is_null() || piece.at("seconds").is_number()) << record;
        EXPECT_TRUE(piece.at("bytes").is_null() || piece.at("bytes").is_number_unsigned())
            << record;
    }
    EXPECT_TRUE(record.at("seconds_taken").is_number()) << record;
    // There are exactly six fields: input, outcome, reason, note, pieces and seconds_taken, with
    // nothing extra for any outcome.
    EXPECT_EQ(record.size(), 6u) << record;
    const std::string outcome = record.at("outcome");
    // A reason is present exactly when the file was not converted, so a failure, a stop or a file
    // never tried carries its explanation.
    EXPECT_EQ(record.at("reason").is_null(), outcome == "converted") << record;
}

// Both the separate and the joined value forms are read. A list option fills filesFrom while
// inputs stay empty.
TEST(BatchOptions, ListAndReportOptionsAreReadOrRefused) {
    const auto options = std::get<CliOptions>(
        parseArguments({"--files-from", "list.txt", "--null", "--report=json"}));
    EXPECT_EQ(options.filesFrom, "list.txt");
    EXPECT_TRUE(options.nullSeparated);
    EXPECT_TRUE(options.jsonReport);
    EXPECT_TRUE(options.inputs.empty());

    struct Refused {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Each refusal is matched on its start only, so a message may carry more text after it. --null
    // without --files-from is refused even when a file is given, and so is an unknown report kind.
    const Refused refused[] = {
        {{"--files-from"}, "--files-from needs a value."},
        {{"--files-from="}, "--files-from: the list's name is empty"},
        {{"--null", "a.wav"}, "--null: it tells how the list of --files-from is separated"},
        {{"--report", "xml", "a.wav"}, "--report: \"xml\" is not allowed; use json."},
    };
    for (const Refused& r : refused) {
        auto result = parseArguments(r.arguments);
        ASSERT_TRUE(std::holds_alternative<UsageError>(result)) << r.message;
        EXPECT_TRUE(std::get<UsageError>(result).message.starts_with(r.message))
            << std::get<UsageError>(result).message;
    }
}

TEST(NameList, NamesAreTakenWholeBetweenTheirSeparators) {
    struct Case {
        const char* what;
        std::string text;
        NameSeparator separator;
        std::vector<std::string> names;
    };
    // Line-end lists drop blank lines and the CR of a CR LF pair, but they keep leading, inner and
    // trailing spaces. NUL lists keep line ends and CRs inside names. A last name with no
    // separator after it, like b.wav, is still taken. The explicit string length keeps the text
    // past its first NUL.
    const Case cases[] = {
        {"spaces stay part of a name",
         "  two  spaces .wav\nplain.mp3\n",
         NameSeparator::LineEnd,
         {"  two  spaces .wav", "plain.mp3"}},
        {"CR LF lines and blank lines",
         "a.wav\r\n\r\n\nb.wav",
         NameSeparator::LineEnd,
         {"a.wav", "b.wav"}},
        {"NUL-separated names may hold line ends",
         std::string("first\nline.wav\0second.wav\0\0", 25),
         NameSeparator::Nul,
         {"first\nline.wav", "second.wav"}},
        {"a CR is kept with NUL separators", std::string("a\r\0", 3), NameSeparator::Nul, {"a\r"}},
        {"nothing", "", NameSeparator::LineEnd, {}},
    };
    for (const Case& c : cases) {
        std::istringstream in(c.text);
        EXPECT_EQ(readNameList(in, c.separator), c.names) << c.what;
    }
}

TEST(JsonReport, RecordsOfEveryOutcomeHaveOneShape) {
    // The inputs hold a quote, a tab, a control character and a byte that is not UTF-8. The line
    // must escape or replace each of these and still parse as JSON. The second piece has neither
    // seconds nor bytes, which must come out as null.
    FileRecord converted{"/in/talk \"one\".wav", FileRecord::Outcome::Converted, "", "", {}, 1.5};
    converted.pieces = {{"/out/talk00000.mp3", 30.02, 480923}, {"/out/talk00001.mp3", {}, {}}};
    const FileRecord failed{"/in/bad\tname\x01.mp3",
                            FileRecord::Outcome::Failed,
                            "Invalid data found when processing input",
                            "",
                            {},
                            0.25};
    const FileRecord stopped{
        "/in/long\xff.flac", FileRecord::Outcome::Stopped, "Stopped.", "", {}, 3};

    const json c = json::parse(jsonLine(converted));
    expectRecordShape(c);
    EXPECT_EQ(c.at("input"), "/in/talk \"one\".wav");
    EXPECT_EQ(c.at("outcome"), "converted");
    ASSERT_EQ(c.at("pieces").size(), 2u);
    EXPECT_EQ(c.at("pieces")[0].at("name"), "/out/talk00000.mp3");
    EXPECT_DOUBLE_EQ(c.at("pieces")[0].at("seconds").get<double>(), 30.02);
    EXPECT_EQ(c.at("pieces")[0].at("bytes"), 480923u);
    EXPECT_TRUE(c.at("pieces")[1].at("seconds").is_null());
    EXPECT_DOUBLE_EQ(c.at("seconds_taken").get<double>(), 1.5);

    const json f = json::parse(jsonLine(failed));
    expectRecordShape(f);
    EXPECT_EQ(f.at("input"), "/in/bad\tname\x01.mp3");
    EXPECT_EQ(f.at("reason"), "Invalid data found when processing input");

    const json s = json::parse(jsonLine(stopped));
    expectRecordShape(s);
    EXPECT_EQ(s.at("outcome"), "stopped");
    // The stray \xff byte comes back as EF BF BD, the UTF-8 form of the Unicode replacement
    // character.
    EXPECT_EQ(s.at("input"), "/in/long\xEF\xBF\xBD.flac") << "a byte that is not UTF-8";
    // Any newline inside a value is escaped, so the only raw newline is the one that ends the
    // record.
    EXPECT_EQ(jsonLine(stopped).find('\n'), jsonLine(stopped).size() - 1) << "one line";
}

// The view writes a file's record when the run says it is done, the stopped files at the run's
// end, and what the run never reached when asked afterwards; every event reaches the console.
TEST(JsonReport, TheViewWritesEachFileOnceWithItsOutcome) {
    test::RecordingRunView console;
    QueuedInputs inputs;
    // The staged copy /stage/1.wav is remembered under the name the user gave, and the report must
    // show that name.
    inputs.remember("/stage/1.wav", "/music/given name.wav");
    std::ostringstream out;
    // The piece-length callback answers 2.0 for every piece, so the converted record's seconds
    // come from it rather than from reading the piece.
    JsonReportView view(console, inputs, out, [](const std::string&) { return 2.0; });

    view.fileStarted({"/stage/1.wav", "", ""});
    // The converted file lists a piece at a path where no file is, so its bytes are reported as
    // null.
    view.fileFinished({engine::FileOutcome::Kind::Converted, "/stage/1.wav", "", {"/nowhere/p0"}});
    view.fileStarted({"/music/b.wav", "", ""});
    view.fileStarted({"/music/c.wav", "", ""});
    engine::RunReport report;
    report.ending = engine::RunReport::Ending::Interrupted;
    report.stopped = {"/music/b.wav"};
    // runFinished writes b.wav as stopped. c.wav was started but neither finished nor stopped, so
    // it waits for writeNotReached.
    view.runFinished(report);
    filelist::FileList left;
    left.appendAll({{"/music/b.wav", "", ""}, {"/music/c.wav", "", ""}, {"/music/d.wav", "", ""}});
    // b.wav is in the remaining list again but already has its record, so only c.wav and d.wav are
    // added, as not-tried. writeNotQueued then adds the missing name as a failure, which makes
    // five lines in all.
    view.writeNotReached(left, report);
    view.writeNotQueued({{"/music/missing.wav", "No such file or folder."}});

    const std::vector<json> lines = jsonLines(out.str());
    ASSERT_EQ(lines.size(), 5u) << out.str();
    for (const json& line : lines) {
        expectRecordShape(line);
    }
    EXPECT_EQ(lines[0].at("input"), "/music/given name.wav");
    EXPECT_EQ(lines[0].at("pieces")[0].at("seconds"), 2.0);
    EXPECT_TRUE(lines[0].at("pieces")[0].at("bytes").is_null()) << "the piece is not there";
    EXPECT_EQ(lines[1].at("input"), "/music/b.wav");
    EXPECT_EQ(lines[1].at("outcome"), "stopped");
    EXPECT_EQ(lines[2].at("input"), "/music/c.wav");
    EXPECT_EQ(lines[2].at("outcome"), "not-tried");
    EXPECT_EQ(lines[3].at("input"), "/music/d.wav");
    EXPECT_EQ(lines[4].at("outcome"), "failed");
    EXPECT_EQ(lines[4].at("reason"), "No such file or folder.");
    // The console saw exactly the one finished file and the one run end that the view was told of.
    EXPECT_EQ(console.outcomes.size(), 1u);
    EXPECT_EQ(console.runsFinished, 1);
}

// The whole program in this process, with a converter that fails every file: names from a
// list with spaces and line ends, a missing one, and the report on the output alone.
class BatchRunTest : public ::testing::Test {
protected:
    BatchRunTest() {
        makeFolder(root / "program");
        makeFolder(root / "program/data");
        // The converter placed in the program's data folder prints a broken-frame error and exits
        // with 1, so every conversion fails with that message.
        test::placeActingConverter(
            root / "program/data/conv",
            {"eprint:Broken frame header: Invalid data found when processing input\\n", "exit:1"});
        makeFolder(root / "in");
        // The input names hold a leading space and a line end, which only a NUL-separated list can
        // carry whole.
        for (const char* name : {" leading space.wav", "two\nlines.mp3", "plain.wav"}) {
            writeFile(root / (std::string("in/") + name), "sound");
        }
    }

    // Runs the whole command line in this process with every folder under the temporary root, and
    // collects the output and error streams in the fixture. in is the standard input that
    // --files-from - reads.
    int run(const std::vector<std::string>& arguments, std::istream* in = nullptr) {
        CliEnvironment environment{
            root / "program", root / "config", root / "output", root / "stage-", out, err,
        };
        environment.in = in;
        return runCli(arguments, environment);
    }

    TemporaryFolder root{"batch-run"};
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(BatchRunTest, ANulListFromStandardInputIsReportedAsJsonOnTheOutputAlone) {
    // NUL separators let the embedded newline survive. The list ends with a name for which no file
    // exists.
    const std::string list = root / "in/ leading space.wav" + '\0' + root / "in/two\nlines.mp3" +
                             '\0' + root / "in/missing.wav" + '\0';
    std::istringstream in(list);
    const int status = run(
        {"--report", "json", "--files-from", "-", "--null", "-f", "ogg", "-o", root / "out"}, &in);

    // Status 1 follows from files failing; usage errors give 2, as the next test shows.
    EXPECT_EQ(status, 1);
    const std::vector<json> lines = jsonLines(out.str());
    ASSERT_EQ(lines.size(), 3u) << out.str();
    // Records are keyed by input, because with the default number of jobs the files may finish in
    // any order.
    std::map<std::string, json> byInput;
    for (const json& line : lines) {
        expectRecordShape(line);
        byInput[line.at("input")] = line;
    }
    for (const char* name : {"in/ leading space.wav", "in/two\nlines.mp3"}) {
        ASSERT_EQ(byInput.count(root / name), 1u) << name << "\n" << out.str();
        // The reason is the converter's error line without its trailing line end.
        EXPECT_EQ(byInput[root / name].at("outcome"), "failed");
        EXPECT_EQ(byInput[root / name].at("reason"),
                  "Broken frame header: Invalid data found when processing input");
    }
    ASSERT_EQ(byInput.count(root / "in/missing.wav"), 1u) << out.str();
    EXPECT_EQ(byInput[root / "in/missing.wav"].at("reason"), "No such file or folder.");
    // The settings, the file lines and the summary are for people: on the error stream.
    EXPECT_NE(err.str().find("Settings:"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("Converted: 0 of 3 files"), std::string::npos) << err.str();
}

TEST_F(BatchRunTest, AListFileFollowsTheNamesGivenAndAnUnreadableListIsAUsageError) {
    // The list uses a CR LF line end and a blank line, and it names a file that does not exist.
    // Together with plain.wav, the run counts three files.
    writeFile(root / "list.txt", root / "in/ leading space.wav" + "\r\n\n" + root / "nowhere.mp3");
    // One file at a time, so that the files are told of in the order of the queue and not in
    // the order in which two converters side by side happen to end.
    const int status = run({"-f", "ogg", "-o", root / "out", "--jobs", "1", root / "in/plain.wav",
                            "--files-from", root / "list.txt"});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(err.str().empty() || err.str().find("Settings:") == std::string::npos)
        << "without --report the text stays on the output";
    const std::string text = out.str();
    const size_t plain = text.find(root / "in/plain.wav");
    const size_t spaced = text.find(root / "in/ leading space.wav");
    ASSERT_NE(plain, std::string::npos) << text;
    ASSERT_NE(spaced, std::string::npos) << text;
    EXPECT_LT(plain, spaced) << "the command line's names come first";
    EXPECT_NE(text.find(root / "nowhere.mp3"), std::string::npos) << text;
    EXPECT_NE(text.find("Converted: 0 of 3 files"), std::string::npos) << text;

    // A list that does not exist and a list that is a folder are both refused as usage errors with
    // status 2.
    for (const std::string& list : {root / "no-such-list", root / "in"}) {
        // Swapping with a fresh stream empties err, so each check sees only that run's message.
        std::ostringstream().swap(err);
        EXPECT_EQ(run({"--files-from", list}), 2) << list;
        EXPECT_NE(err.str().find("--files-from: the list \"" + list + "\" cannot be read."),
                  std::string::npos)
            << err.str();
    }
    // A list of blank lines names nothing once the blank lines are dropped, which is also a usage
    // error.
    writeFile(root / "empty.txt", "\n\n");
    EXPECT_EQ(run({"--files-from", root / "empty.txt"}), 2);
    EXPECT_NE(err.str().find("names no files or folders"), std::string::npos) << err.str();
}

} // namespace
} // namespace sonvark::cli
