#include "engine/run/ConversionRun.h"
#include "../RecordingRunView.h"
#include "../support/TemporaryFolder.h"
#include "engine/run/FilesAtOnce.h"
#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// A converter that answers the run's commands as FFmpeg would, driven by the first word of its
// input file: "ok" converts (pieces of a five-second input), "corrupt" is refused, "nopiece"
// ends well without writing anything, "failing" writes pieces and then fails (at the last one
// when they are made one by one), "short" has no audio for its last piece, "wait" converts only
// once a file "go" appears beside the converter, and a FLAC file of "noduration" has no
// duration until it is decoded. "hold" writes its first piece and then never ends on its own;
// "stubborn" does the same and ignores SIGTERM as well. "meet", "meetfail" and "nodurmeet"
// convert only once two such conversions run at the same time; "meetfail" then fails, and a
// FLAC file of "nodurmeet" has no duration until it is decoded. Every call is logged beside it.
// Each of its waits also ends when its folder is gone, so that a test that fails or ends early
// leaves no converter behind waiting for ever.
constexpr const char* kFakeConverter = R"sh(#!/bin/sh
echo "$*" >> "$(dirname "$0")/calls.log"
if [ "$1" = "-threads" ]; then
    cp "$4" "$5"
    exit $?
fi
# The input follows -i; a whole-file command cuts by -segment_time into a pattern, a piece
# command writes the one file named last, a command of several pieces each of its files.
in=""
n=""
prev=""
for a; do
    [ "$prev" = "-i" ] && in="$a"
    [ "$prev" = "-segment_time" ] && n="$a"
    prev="$a"
done
out="$prev"
# The files a command writes: the one named last and, for several pieces from one decode, each
# named right before the next "-map" past the first output, which writes nothing.
outputs() {
    prev=""
    maps=0
    for a; do
        if [ "$a" = -map ]; then
            [ $maps -gt 0 ] && [ "$prev" != - ] && echo "$prev"
            maps=$((maps + 1))
        fi
        prev="$a"
    done
    echo "$prev"
}
kind=$(head -c 16 "$in" 2>/dev/null)
[ "$kind" = stubborn ] && trap '' TERM
if [ "$kind" = corrupt ]; then
    echo "$in: Invalid data found when processing input"
    exit 1
fi
echo "Input #0, fake, from '$in':"
case "$kind:$in" in
nodur*.flac) echo "  Duration: N/A, bitrate: N/A" ;;
*) echo "  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s" ;;
esac
if [ $# -eq 2 ]; then
    echo "At least one output file must be specified"
    exit 1
fi
printf 'size=N/A time=N/A bitrate=N/A\r'
printf 'size=N/A time=00:00:02.50 bitrate=N/A\r'
case "$kind" in
meet|meetfail|nodurmeet)
    : > "$(dirname "$0")/met.$$"
    while [ "$(ls "$(dirname "$0")" | grep -c '^met\.')" -lt 2 ] && [ -d "$(dirname "$0")" ]; do sleep 0.02; done ;;
hold|stubborn)
    echo "piece 0" > "$(printf "$(outputs "$@" | head -n 1)" 0)"
    while [ -d "$(dirname "$0")" ]; do sleep 0.02; done ;;
esac
if [ "$kind" = meetfail ]; then
    echo "Error while encoding: the fake encoder gave up"
    exit 1
fi
if [ "$kind" = wait ]; then
    while [ ! -e "$(dirname "$0")/go" ] && [ -d "$(dirname "$0")" ]; do sleep 0.02; done
fi
if [ "$kind" = nopiece ]; then
    exit 0
fi
# "short" holds less audio than its duration says: the piece from 4 s on gets none.
if [ "$kind" = short ] && echo " $* " | grep -q " -ss 3 "; then
    echo "header only" > "$out"
    echo "Output file is empty, nothing was encoded (check -ss / -t / -frames parameters if used)"
    exit 0
fi
if [ -n "$n" ]; then
    i=0
    while [ $((i * n)) -lt 5 ]; do
        echo "piece $i" > "$(printf "$out" $i)"
        i=$((i + 1))
    done
else
    outputs "$@" | while IFS= read -r piece; do echo "piece" > "$piece"; done
fi
# The last position is left out for "noduration", so that the bar ends where the total puts it;
# the decode of "short" reaches only 3.5 s.
reached=00:00:05.00
[ "$kind" = short ] && reached=00:00:03.50
[ "$kind" = noduration ] || printf 'size=N/A time=%s bitrate=N/A\n' "$reached"
# A file cut piece by piece fails at its last piece, the one without a length, and ends with
# status 0 all the same, as FFmpeg does when it cannot finish its one output file.
if [ "$kind" = failing ] && [ -n "$n" ]; then
    echo "Error writing trailer of fake output"
    exit 1
fi
if [ "$kind" = failing ] && ! echo " $* " | grep -q " -t "; then
    echo "Error writing trailer of fake output"
    exit 0
fi
exit 0
)sh";

// A converter path of its own for every run, so that tests running side by side never end
// each other's converters.
std::string uniqueConverterName() {
    static int counter = 0;
    return "fcr" + std::to_string(getpid()) + "_" + std::to_string(++counter);
}

class ConversionRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = temporary.root();
        fs::create_directories(root / "bin");
        fs::create_directories(root / "program");
        fs::create_directories(root / "in");
        converter = {(root / "bin" / uniqueConverterName()).string()};
        std::ofstream(converter.programPath) << kFakeConverter;
        fs::permissions(converter.programPath, fs::perms::owner_all);
        staging = (root / "staging").string();
        view.choices.outputFolder = (root / "out").string();
        view.choices.splitText = "2";
    }

    // An input file whose first word tells the fake converter what to do.
    void add(const std::string& name, const std::string& kind) {
        const fs::path path = root / "in" / name;
        std::ofstream(path) << kind << "\n";
        files.append({path.string(), name, "X"});
    }

    std::unique_ptr<ConversionRun> makeRun() {
        return std::make_unique<ConversionRun>(view, files, options, *codePage,
                                               RunFolders{(root / "program").string(), staging},
                                               converter);
    }

    std::vector<std::string> outputNames() const {
        std::vector<std::string> names;
        if (fs::exists(root / "out")) {
            for (const auto& entry : fs::directory_iterator(root / "out")) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string callLog() const {
        std::ifstream in(root / "bin" / "calls.log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    test::TemporaryFolder temporary{"run"};
    fs::path root;
    std::string staging;
    ConverterLocation converter;
    // Runs between two steps of the run, as the window's events would: lets a test act while
    // the run goes on, as a user would.
    std::function<void()> betweenSteps;
    test::RecordingRunView view;
    filelist::FileList files;
    settings::OptionValues options;
    std::unique_ptr<platform::CodePage> codePage = platform::makeUtf8CodePage();
};

TEST_F(ConversionRunTest, ConvertsEveryFileAndGivesTheControlsBack) {
    add("a.mp3", "ok");
    add("b.flac", "ok");
    bool decodedSeen = false;
    betweenSteps = [&] { decodedSeen = decodedSeen || fs::exists(fs::path(staging) / "tmp.wav"); };

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd(betweenSteps);

    EXPECT_EQ(outputNames(), (std::vector<std::string>{"a00000.mp3", "a00001.mp3", "a00002.mp3",
                                                       "b00000.mp3", "b00001.mp3", "b00002.mp3"}));
    EXPECT_TRUE(files.empty());
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.ending, RunReport::Ending::Finished);
    EXPECT_EQ(report.converted, 2);
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(report.pieces.size(), 6u);

    // The FLAC input told its duration when probed itself, so it was never decoded whole into
    // the staging folder.
    const std::string log = callLog();
    EXPECT_NE(log.find("-i " + (root / "in" / "b.flac").string() + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("tmp.wav"), std::string::npos) << log;
    EXPECT_FALSE(decodedSeen);

    // The run ended as finished with nothing to tell but its end; the front end opens the
    // output folder then.
    ASSERT_EQ(view.endingReports.size(), 1u);
    EXPECT_EQ(view.endingReports[0].ending, RunReport::Ending::Finished);
    EXPECT_FALSE(view.endingReports[0].refusal.has_value());
    EXPECT_FALSE(view.endingReports[0].startFailure.has_value());
    EXPECT_EQ(view.caption, "Done.");
    EXPECT_EQ(view.width, 0);
    EXPECT_EQ(view.commands, (std::vector<Commands>{Commands::Disabled, Commands::Enabled}));
    EXPECT_EQ(view.animations.back(), BarAnimation::Off);
    // Each file was prepared with the moving bar and then showed its progress.
    EXPECT_EQ(std::count(view.captions.begin(), view.captions.end(), "Preparing Files..."), 2);
    EXPECT_NE(std::find_if(view.captions.begin(), view.captions.end(),
                           [](const std::string& caption) { return caption.ends_with('%'); }),
              view.captions.end());
    EXPECT_EQ(run->totalSeconds(), 0);
    EXPECT_FALSE(run->running());
}

TEST_F(ConversionRunTest, FailedFilesAreReportedWithTheConvertersReason) {
    add("good.mp3", "ok");
    add("bad.mp3", "corrupt");
    add("silent.mp3", "nopiece");
    add("broken.mp3", "failing");
    options.soundReminder = 1;

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    // The converted file left the list; the failed ones stay for the next run, in their order.
    EXPECT_EQ(files.queue(), (std::vector<std::string>{(root / "in/bad.mp3").string(),
                                                       (root / "in/silent.mp3").string(),
                                                       (root / "in/broken.mp3").string()}));
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.converted, 1);
    ASSERT_EQ(report.failed.size(), 3u);
    EXPECT_EQ(report.failed[0].input, (root / "in/bad.mp3").string());
    EXPECT_EQ(report.failed[0].reason,
              (root / "in/bad.mp3").string() + ": Invalid data found when processing input");
    EXPECT_EQ(report.failed[1].reason, "The converter wrote no piece.");
    EXPECT_EQ(report.failed[2].reason, "Error writing trailer of fake output");
    EXPECT_EQ(view.caption, "Done. 3 of 4 files failed.");
    // Each file was announced when it began and when it was over, and the run at its end.
    const std::string in = (root / "in").string();
    EXPECT_EQ(view.events, (std::vector<std::string>{
                               "started " + in + "/good.mp3", "converted " + in + "/good.mp3",
                               "started " + in + "/bad.mp3", "failed " + in + "/bad.mp3",
                               "started " + in + "/silent.mp3", "failed " + in + "/silent.mp3",
                               "started " + in + "/broken.mp3", "failed " + in + "/broken.mp3",
                               "run ending", "run finished"}));
    ASSERT_EQ(view.outcomes.size(), 4u);
    EXPECT_EQ(view.outcomes[0].pieces.size(), 3u);
    EXPECT_EQ(view.outcomes[1].reason, report.failed[0].reason);
    EXPECT_EQ(view.outcomes[3].pieces.size(), 0u); // its one command failed
    EXPECT_EQ(view.endings, std::vector<RunReport::Ending>{RunReport::Ending::Finished});
    // The message the front ends show names each failed file with its reason.
    const std::string message = failureMessage(report);
    EXPECT_TRUE(message.starts_with("These files could not be converted:\n")) << message;
    for (const FileFailure& failure : report.failed) {
        EXPECT_NE(message.find(failure.input + "\n    " + failure.reason), std::string::npos)
            << message;
    }
}

// A file that failed stays on the list; this run does not try it again, however the list
// changes meanwhile, and the next run does.
TEST_F(ConversionRunTest, AFailedFileIsTriedOncePerRunAndAgainByTheNextRun) {
    add("bad.mp3", "corrupt");
    add("good.mp3", "ok");
    bool addedDuringRun = false;
    betweenSteps = [&] {
        // A file dropped after the failure is converted in the same run, behind the failed one.
        if (!addedDuringRun && !view.outcomes.empty()) {
            addedDuringRun = true;
            add("late.mp3", "ok");
        }
    };

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd(betweenSteps);

    const std::string bad = (root / "in/bad.mp3").string();
    EXPECT_EQ(files.queue(), std::vector<std::string>{bad});
    EXPECT_EQ(run->lastReport().converted, 2);
    ASSERT_EQ(run->lastReport().failed.size(), 1u);
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "started " + bad), 1);

    // Mended, the file is converted by the next run and leaves the list.
    std::ofstream(bad) << "ok\n";
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd();
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(run->lastReport().converted, 1);
    EXPECT_TRUE(run->lastReport().failed.empty());
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "started " + bad), 2);
}

TEST_F(ConversionRunTest, PiecesLeftFromAnEarlierRunDoNotCountAsWritten) {
    add("silent.mp3", "nopiece");
    fs::create_directories(root / "out");
    std::ofstream(root / "out" / "silent00000.mp3") << "from an earlier run";

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    EXPECT_EQ(run->lastReport().converted, 0);
    EXPECT_EQ(run->lastReport().failed.size(), 1u);
    EXPECT_EQ(view.caption, "Done. 1 of 1 file failed.");
}

TEST_F(ConversionRunTest, AConverterThatCannotStartStopsTheRunOnce) {
    add("a.mp3", "ok");
    add("b.mp3", "ok");
    converter.programPath = (root / "bin" / "missing").string();

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    // The failed start is handed over once, for the front end to tell.
    ASSERT_EQ(view.endingReports.size(), 1u);
    ASSERT_TRUE(view.endingReports[0].startFailure.has_value());
    const auto message = startFailureMessage(*view.endingReports[0].startFailure);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->text, "File or command not found");
    EXPECT_EQ(message->title, "Sonvark");
    EXPECT_EQ(message->icon, MessageIcon::Error);
    EXPECT_EQ(files.count(), 2);
    // The file began and never finished; the run ended stopped.
    EXPECT_EQ(view.events, (std::vector<std::string>{"started " + files.at(0).queuePath,
                                                     "run ending", "run finished"}));
    EXPECT_EQ(view.endings, std::vector<RunReport::Ending>{RunReport::Ending::Stopped});
    EXPECT_EQ(run->lastReport().ending, RunReport::Ending::Stopped);
    EXPECT_EQ(view.caption, "Stopped.");
    EXPECT_EQ(view.width, 0);
    EXPECT_EQ(view.commands.back(), Commands::Enabled);
    EXPECT_EQ(view.animations.back(), BarAnimation::Off);
    EXPECT_FALSE(run->running());
}

TEST_F(ConversionRunTest, ChangesDuringTheRunApplyFromTheNextFile) {
    add("a.mp3", "ok");
    bool changed = false;
    betweenSteps = [&] {
        // While the first file is converted: a file is dropped, the format becomes WAV and the
        // split box is emptied to 0, which must not reach the converter.
        if (!changed && view.caption.ends_with('%')) {
            changed = true;
            add("b.mp3", "ok");
            view.choices.formatIndex = 3;
            view.choices.splitText = "0";
        }
    };

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    ASSERT_TRUE(changed);
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"a00000.mp3", "a00001.mp3", "a00002.mp3",
                                                       "b00000.wav", "b00001.wav", "b00002.wav"}));
    EXPECT_EQ(callLog().find("-segment_time 0"), std::string::npos);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(view.caption, "Done.");
}

TEST_F(ConversionRunTest, AFileRemovedDuringItsConversionDoesNotTakeTheNextOneWithIt) {
    add("a.mp3", "ok");
    add("b.mp3", "ok");
    bool removed = false;
    betweenSteps = [&] {
        if (!removed && view.caption.ends_with('%')) {
            removed = true;
            files.removeAt(0);
        }
    };

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    ASSERT_TRUE(removed);
    EXPECT_EQ(run->lastReport().converted, 2);
    EXPECT_EQ(outputNames().size(), 6u);
    EXPECT_TRUE(files.empty());
}

TEST_F(ConversionRunTest, AnUnsafeStagingFolderIsNotUsed) {
    add("a.flac", "ok");
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "tmp.wav") << "somebody's file";
    fs::create_directory_symlink(elsewhere, staging);

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    const auto& refusal = run->lastReport().refusal;
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->cause, RunRefusal::Cause::StagingFolder);
    EXPECT_NE(refusal->reason.find(staging), std::string::npos) << refusal->reason;
    EXPECT_EQ(run->lastReport().ending, RunReport::Ending::Refused);
    EXPECT_EQ(files.count(), 1);
    EXPECT_TRUE(fs::exists(elsewhere / "tmp.wav"));
    EXPECT_FALSE(fs::exists(root / "bin" / "calls.log"));
    EXPECT_EQ(view.commands.back(), Commands::Enabled);
}

TEST_F(ConversionRunTest, APieceLengthChangedToZeroBeforeTheTickIsRefused) {
    add("a.mp3", "ok");
    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    view.choices.splitText = "0";
    run->runToEnd(betweenSteps);

    const auto& refusal = run->lastReport().refusal;
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->cause, RunRefusal::Cause::PieceLength);
    EXPECT_EQ(refusal->reason, "The split length must be a whole number of seconds, at least 1.");
    EXPECT_EQ(files.count(), 1);
    EXPECT_FALSE(fs::exists(root / "bin" / "calls.log"));
    EXPECT_EQ(view.commands.back(), Commands::Enabled);
}

TEST_F(ConversionRunTest, AFlacFileWithoutADurationIsDecodedToLearnIt) {
    add("long.flac", "noduration");
    bool decodedSeen = false;
    int durationSeen = 0;
    auto run = makeRun();
    betweenSteps = [&] {
        decodedSeen = decodedSeen || fs::exists(fs::path(staging) / "tmp.wav");
        durationSeen = std::max(durationSeen, run->totalSeconds());
    };
    run->runToEnd(betweenSteps);

    const std::string log = callLog();
    EXPECT_NE(
        log.find("-threads 1 -i " + (root / "in/long.flac").string() + " " + staging + "/tmp.wav"),
        std::string::npos)
        << log;
    EXPECT_NE(log.find("-i " + staging + "/tmp.wav\n"), std::string::npos) << log;
    EXPECT_TRUE(decodedSeen);
    EXPECT_FALSE(fs::exists(fs::path(staging) / "tmp.wav"));
    // The duration was learnt from the decoded copy (the FLAC file's own probe said N/A) and
    // drove the bar while the file converted. (Whether the 2.5 s line reaches the bar on its own
    // depends on how the converter's output is cut into pieces, so only the total is checked.)
    EXPECT_EQ(durationSeen, 5);
    EXPECT_EQ(run->lastReport().converted, 1);
}

// Pieces of one run never replace each other nor an input of the run: a file whose pieces
// would land on such a file gets the first free "base (n)" name instead.
TEST_F(ConversionRunTest, PiecesNeverReplaceThoseOfTheRunOrItsInputs) {
    struct Input {
        fs::path path;
        std::string kind;
    };
    fs::create_directories(root / "in/A");
    fs::create_directories(root / "in/B");
    fs::create_directories(root / "out");
    const std::vector<Input> inputs = {
        {root / "in/A/x.wav", "ok"},
        {root / "in/B/x.wav", "ok"},
        {root / "in/x.flac", "ok"},
        // An input in the output folder that talk.wav's second piece would replace.
        {root / "out/talk00001.mp3", "ok"},
        {root / "in/talk.wav", "ok"},
        // Names without an extension are their own base names.
        {root / "in/interview", "ok"},
        {root / "in/lecture", "ok"},
    };
    for (const Input& input : inputs) {
        std::ofstream(input.path) << input.kind << "\n";
        files.append({input.path.string(), input.path.filename().string(), "X"});
    }
    // A piece from before the run is the converter's to overwrite, as it is told to.
    std::ofstream(root / "out/lecture00000.mp3") << "from an earlier run";

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    EXPECT_EQ(
        outputNames(),
        (std::vector<std::string>{
            "interview00000.mp3", "interview00001.mp3", "interview00002.mp3", "lecture00000.mp3",
            "lecture00001.mp3",   "lecture00002.mp3",   "talk (2)00000.mp3",  "talk (2)00001.mp3",
            "talk (2)00002.mp3",  "talk00001.mp3",      "talk0000100000.mp3", "talk0000100001.mp3",
            "talk0000100002.mp3", "x (2)00000.mp3",     "x (2)00001.mp3",     "x (2)00002.mp3",
            "x (3)00000.mp3",     "x (3)00001.mp3",     "x (3)00002.mp3",     "x00000.mp3",
            "x00001.mp3",         "x00002.mp3"}));
    std::ifstream input(root / "out/talk00001.mp3");
    std::string content;
    std::getline(input, content);
    EXPECT_EQ(content, "ok");
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.converted, 7);
    EXPECT_EQ(report.pieces.size(), 21u);
    EXPECT_EQ(view.caption, "Done.");
}

TEST_F(ConversionRunTest, AnInputThatIsNoRegularFileIsReportedAndNotConverted) {
    const fs::path fifo = root / "in/pipe.mp3";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    files.append({fifo.string(), "pipe.mp3", "MP3"});
    fs::create_symlink("/dev/zero", root / "in/z.mp3");
    files.append({(root / "in/z.mp3").string(), "z.mp3", "MP3"});
    add("a.mp3", "ok");

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    const RunReport& report = run->lastReport();
    ASSERT_EQ(report.failed.size(), 2u);
    EXPECT_EQ(report.failed[0].input, fifo.string());
    EXPECT_EQ(report.failed[0].reason, "Not a regular file.");
    EXPECT_EQ(report.failed[1].reason, "Not a regular file.");
    EXPECT_EQ(report.converted, 1);
    // Refused before they were prepared, they finished without having started.
    EXPECT_EQ(view.events.front(), "failed " + fifo.string());
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "started " + fifo.string()), 0);
    EXPECT_EQ(callLog().find("pipe.mp3"), std::string::npos);
    EXPECT_EQ(callLog().find("z.mp3"), std::string::npos);
    EXPECT_EQ(files.count(), 2) << "the refused files stay on the list";
}

TEST_F(ConversionRunTest, AnUnusableOutputFolderIsRefusedOnceBeforeAnythingStarts) {
    struct Case {
        const char* name;
        std::function<std::string()> prepare; // makes the folder's situation, gives its path
        const char* says;
    };
    const Case cases[] = {
        {"parent missing", [&] { return (root / "missing/out").string(); }, "does not exist"},
        {"dangling link",
         [&] {
             fs::create_symlink(root / "nowhere", root / "dangling");
             return (root / "dangling").string();
         },
         "not a folder"},
        {"a file",
         [&] {
             std::ofstream(root / "plain") << "x";
             return (root / "plain").string();
         },
         "not a folder"},
        {"the staging folder", [&] { return staging; }, "working folder"},
        {"inside the staging folder", [&] { return staging + "/sub"; }, "working folder"},
    };
    for (const Case& c : cases) {
        files.clear();
        add("a.mp3", "ok");
        view.choices.outputFolder = c.prepare();
        auto run = makeRun();
        run->runToEnd(betweenSteps);

        const auto& refusal = run->lastReport().refusal;
        ASSERT_TRUE(refusal.has_value()) << c.name;
        EXPECT_EQ(refusal->cause, RunRefusal::Cause::OutputFolder) << c.name;
        EXPECT_NE(refusal->reason.find(c.says), std::string::npos)
            << c.name << ": " << refusal->reason;
        EXPECT_TRUE(refusal->reason.ends_with(" Nothing was converted.")) << refusal->reason;
        EXPECT_EQ(run->lastReport().ending, RunReport::Ending::Refused) << c.name;
        EXPECT_EQ(files.count(), 1) << c.name;
        EXPECT_FALSE(fs::exists(root / "bin/calls.log")) << c.name;
        EXPECT_FALSE(fs::exists(staging + "/sub")) << c.name;
    }
}

TEST_F(ConversionRunTest, TheLastPieceOfAFailedConversionIsNotCounted) {
    add("broken.mp3", "failing");
    auto run = makeRun();
    run->runToEnd(betweenSteps);
    // The file's one command began all three pieces and failed: any of them may be cut short,
    // so none is counted, and none that is not counted stays under a piece's name.
    EXPECT_TRUE(outputNames().empty());
    EXPECT_EQ(run->lastReport().pieces.size(), 0u);
}

TEST_F(ConversionRunTest, APieceBeyondTheEndOfTheAudioIsRemoved) {
    add("short.mp3", "short");
    auto run = makeRun();
    run->runToEnd(betweenSteps);
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"short00000.mp3", "short00001.mp3"}));
    EXPECT_EQ(run->lastReport().pieces.size(), 2u);
    EXPECT_EQ(run->lastReport().converted, 1);
}

// The run never waits for the converter: every step returns to its caller, which is where the
// window answers. The converter here goes on only when the test, between two steps, lets it.
TEST_F(ConversionRunTest, EveryStepReturnsWhileTheConverterStillRuns) {
    add("a.mp3", "wait");
    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);

    int stepsWhileConverting = 0;
    int longestAskedPause = 0;
    RunStep step = run->begin();
    while (step.running) {
        longestAskedPause = std::max(longestAskedPause, step.nextTickMilliseconds);
        if (view.caption == "40%" && ++stepsWhileConverting == 5) {
            std::ofstream(root / "bin" / "go") << "go";
        }
        if (step.nextTickMilliseconds > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
        }
        step = run->tick();
    }

    EXPECT_GE(stepsWhileConverting, 5);
    EXPECT_LE(longestAskedPause, 50);
    EXPECT_EQ(run->lastReport().converted, 1);
    EXPECT_EQ(view.caption, "Done.");
    EXPECT_FALSE(run->running());
    EXPECT_FALSE(run->tick().running) << "a run that is over takes no more steps";
}

TEST_F(ConversionRunTest, AStartWhileARunGoesOnStartsNoSecondOne) {
    add("a.mp3", "wait");
    add("b.mp3", "ok");
    auto run = makeRun();
    RunStep step = run->begin();
    ASSERT_TRUE(step.running);
    EXPECT_FALSE(run->begin().running);
    std::ofstream(root / "bin" / "go") << "go";
    while (step.running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
        step = run->tick();
    }
    EXPECT_EQ(run->lastReport().converted, 2);
    EXPECT_EQ(view.runsFinished, 1);
    // A probe and one command for all three pieces of each file.
    const std::string log = callLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 4) << log;
}

// A stop in the middle of the second of three files, with a converter that ends when asked and
// with one that has to be killed.
class ConversionRunStopTest : public ConversionRunTest,
                              public ::testing::WithParamInterface<const char*> {};

TEST_P(ConversionRunStopTest, KeepsFinishedPiecesAndDeletesOnlyThoseOfTheStoppedFile) {
    add("a.wav", "ok");
    add("b.wav", GetParam());
    add("c.wav", "ok");
    // Files of the output folder that the run did not write: another file, and a piece of the
    // stopped file's name left from before.
    fs::create_directories(root / "out");
    std::ofstream(root / "out" / "other.txt") << "mine\n";
    std::ofstream(root / "out" / "b00003.mp3") << "old piece\n";

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    int stopsAsked = 0;
    run->runToEnd([&] {
        // Stop is clicked once the second file has written a piece; a second click while the
        // run stops changes nothing.
        if (fs::exists(root / "out" / "b00000.mp3") && stopsAsked < 2) {
            ++stopsAsked;
            run->stop();
        }
    });

    EXPECT_EQ(outputNames(), (std::vector<std::string>{"a00000.mp3", "a00001.mp3", "a00002.mp3",
                                                       "b00003.mp3", "other.txt"}));
    EXPECT_FALSE(platform::isProgramRunning(converter.programPath));
    ASSERT_EQ(files.count(), 2);
    EXPECT_EQ(files.at(0).queuePath, (root / "in" / "b.wav").string());
    EXPECT_EQ(files.at(1).queuePath, (root / "in" / "c.wav").string());

    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.ending, RunReport::Ending::Interrupted);
    EXPECT_EQ(report.converted, 1);
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(report.stopped, std::vector<std::string>{(root / "in" / "b.wav").string()});
    EXPECT_EQ(report.pieces.size(), 3u);
    // Nothing to tell but the stop; the controls are back and the bar empty.
    ASSERT_EQ(view.endingReports.size(), 1u);
    EXPECT_FALSE(view.endingReports[0].startFailure.has_value());
    EXPECT_FALSE(view.endingReports[0].refusal.has_value());
    EXPECT_EQ(view.caption, "Stopped.");
    EXPECT_EQ(view.width, 0);
    EXPECT_EQ(view.commands.back(), Commands::Enabled);
    EXPECT_EQ(view.endings, std::vector<RunReport::Ending>{RunReport::Ending::Interrupted});
    EXPECT_EQ(callLog().find((root / "in" / "c.wav").string()), std::string::npos)
        << "the third file was never started";
    EXPECT_FALSE(run->running());

    // The stopped files are converted by the next run.
    run->stop(); // no run goes on: nothing happens
    std::ofstream(root / "in" / "b.wav") << "ok\n";
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd();
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(run->lastReport().converted, 2);
}

INSTANTIATE_TEST_SUITE_P(Converters, ConversionRunStopTest, ::testing::Values("hold", "stubborn"));

// Files converted side by side: each keeps its own piece names and working files, and a
// failure of one leaves the other converted.
class ConversionRunSideBySideTest : public ConversionRunTest {
protected:
    void SetUp() override {
        ConversionRunTest::SetUp();
        if (usableFilesAtOnce(2, processorCores()) < 2) {
            GTEST_SKIP() << "one processor core: the run converts one file at a time";
        }
        options.filesAtOnce = 2;
    }

    void addIn(const std::string& folder, const std::string& name, const std::string& kind) {
        fs::create_directories(root / "in" / folder);
        const fs::path path = root / "in" / folder / name;
        std::ofstream(path) << kind << "\n";
        files.append({path.string(), name, "X"});
    }
};

TEST_F(ConversionRunSideBySideTest, OneFailingFileLeavesTheOtherConvertedAndIsReported) {
    add("good.wav", "meet");
    add("bad.wav", "meetfail");

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd();

    EXPECT_EQ(run->filesAtOnce(), 2);
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.ending, RunReport::Ending::Finished);
    EXPECT_EQ(report.converted, 1);
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_EQ(report.failed.front().input, (root / "in" / "bad.wav").string());
    EXPECT_EQ(report.failed.front().reason, "Error while encoding: the fake encoder gave up");
    EXPECT_EQ(outputNames(),
              (std::vector<std::string>{"good00000.mp3", "good00001.mp3", "good00002.mp3"}));
    EXPECT_EQ(files.queue(), std::vector<std::string>{(root / "in" / "bad.wav").string()});
    EXPECT_NE(failureMessage(report).find("bad.wav"), std::string::npos);
    EXPECT_EQ(view.caption, "Done. 1 of 2 files failed.");
    // The bar showed the whole run and never went back.
    EXPECT_TRUE(std::is_sorted(view.fractions.begin(), view.fractions.end() - 1));
    EXPECT_FALSE(platform::isProgramRunning(converter.programPath));
}

TEST_F(ConversionRunSideBySideTest, FilesAtOnceShareNoPieceNameAndNoWorkingFile) {
    // Two inputs of one base name in two folders, both FLAC files without a duration, so that
    // each is decoded into the staging folder before the two conversions meet.
    addIn("one", "song.flac", "nodurmeet");
    addIn("two", "song.flac", "nodurmeet");

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd();

    EXPECT_EQ(run->lastReport().converted, 2);
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"song (2)00000.mp3", "song (2)00001.mp3",
                                                       "song (2)00002.mp3", "song00000.mp3",
                                                       "song00001.mp3", "song00002.mp3"}));
    const std::string log = callLog();
    EXPECT_NE(log.find(" " + (fs::path(staging) / "tmp.wav").string() + "\n"), std::string::npos)
        << log;
    EXPECT_NE(log.find(" " + (fs::path(staging) / "tmp2.wav").string() + "\n"), std::string::npos)
        << log;
    EXPECT_FALSE(fs::exists(fs::path(staging) / "tmp.wav"));
    EXPECT_FALSE(fs::exists(fs::path(staging) / "tmp2.wav"));
}

} // namespace
} // namespace sonvark::engine
