#include "engine/run/ConversionRun.h"
#include "../RecordingRunView.h"
#include "../support/TemporaryFolder.h"
#include "engine/run/FilesAtOnce.h"
#include "engine/run/PlanSession.h"
#include "platform/ProcessList.h"
#include "settings/SettingLists.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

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

// A file queued as a staged copy under another name (a name the converter cannot open) is cut
// at the CUE sheet beside the file the user gave, whose FILE line names that file; the copy's
// own folder holds no sheet. Without the path the user gave, the sheet is not found and the
// file, cut by chapters, stays one piece.
TEST_F(ConversionRunTest, AStagedCopyIsCutAtTheCueSheetBesideTheFileTheUserGave) {
    const fs::path original = root / "in" / "Live \xC3\x84.wav";
    std::ofstream(original) << "ok\n";
    std::ofstream(root / "in" / "Live \xC3\x84.cue")
        << "FILE \"Live \xC3\x84.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"One\"\r\n"
           "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    TITLE \"Two\"\r\n"
           "    INDEX 01 00:03:00\r\n";
    // The staging folder is the user's alone, as the run asks of it.
    fs::create_directories(staging);
    fs::permissions(staging, fs::perms::owner_all, fs::perm_options::replace);
    const fs::path staged = fs::path(staging) / "Live _.wav";
    fs::copy_file(original, staged);
    view.choices.unitIndex = settings::kChaptersUnit;
    view.choices.splitText = "1";
    for (const bool given : {true, false}) {
        SCOPED_TRACE(given ? "the path given" : "no path given");
        fs::remove_all(root / "out");
        files.append({staged.string(), "Live \xC3\x84.wav", "WAV",
                      given ? original.string() : std::string()});
        auto run = makeRun();
        ASSERT_EQ(run->start(), StartResult::Armed);
        run->runToEnd();
        ASSERT_EQ(run->lastReport().converted, 1)
            << (run->lastReport().failed.empty() ? std::string()
                                                 : run->lastReport().failed[0].reason);
        if (given) {
            EXPECT_EQ(outputNames(),
                      (std::vector<std::string>{"Live _00000.mp3", "Live _00001.mp3"}));
            EXPECT_TRUE(run->lastReport().notes.empty());
        } else {
            EXPECT_EQ(outputNames(), std::vector<std::string>{"Live _00000.mp3"});
            ASSERT_EQ(run->lastReport().notes.size(), 1u);
            EXPECT_NE(run->lastReport().notes[0].reason.find("chapters"), std::string::npos)
                << run->lastReport().notes[0].reason;
        }
        EXPECT_TRUE(fs::exists(staged)) << "the staged copy is the run's input, never deleted";
    }
}

// A window's plan of one file: the display is told the plan of a file the converter reads, or
// why a file cannot be planned, and nothing after that takes its place; nothing is converted.
TEST_F(ConversionRunTest, APlanSessionShowsThePlanOrWhyThereIsNone) {
    struct Display : PlanDisplay {
        void showPlanLine(const std::string& text) override { lines.push_back(text); }
        void showPlan(const PlannedFile& plan) override {
            lines.push_back("plan");
            plans.push_back(plan);
        }
        std::vector<std::string> lines;
        std::vector<PlannedFile> plans;
    };
    const struct {
        const char* kind;
        std::string line; // the one line the display is told
        std::size_t pieces;
    } cases[] = {
        {"ok", "plan", 3},
        {"corrupt", "The file cannot be planned: ", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const fs::path input = root / "in" / "x.wav";
        std::ofstream(input) << c.kind << "\n";
        Display display;
        PlanPlace place{{(root / "program").string(), staging}, converter, false};
        {
            PlanSession session(display, {input.string(), "x.wav", "WAV"}, view.choices, options,
                                *codePage, place);
            for (RunStep step = session.begin(); step.running; step = session.tick()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
            }
            EXPECT_FALSE(session.running());
        }
        ASSERT_EQ(display.lines.size(), 1u);
        EXPECT_TRUE(display.lines[0].starts_with(c.line)) << display.lines[0];
        if (c.pieces > 0) {
            ASSERT_EQ(display.plans.size(), 1u);
            EXPECT_EQ(display.plans[0].pieces.size(), c.pieces);
            EXPECT_EQ(display.plans[0].pieces[2].startMilliseconds, 4000);
        }
        EXPECT_TRUE(outputNames().empty()) << "a plan converts nothing";
    }
}

} // namespace
} // namespace sonvark::engine
