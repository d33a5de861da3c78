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
# the decode of "short" reaches only 3.5 s. As FFmpeg counts it, the position runs from where the
# command's output starts (every -ss) and stops at its first -t: a piece on its own counts its
# own length.
total=5
[ "$kind" = short ] && total=3.5
reached=$(awk -v total="$total" 'BEGIN { start = 0; limit = -1
    for (i = 1; i < ARGC; ++i) {
        if (ARGV[i - 1] == "-ss") start += ARGV[i]
        if (ARGV[i - 1] == "-t" && limit < 0) limit = ARGV[i]
    }
    left = total - start; if (limit >= 0 && limit < left) left = limit; if (left < 0) left = 0
    printf "%02d:%02d:%05.2f", int(left / 3600), int(left / 60) % 60, left - 60 * int(left / 60)
    exit }' "$@")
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
