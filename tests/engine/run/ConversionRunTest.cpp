#include "engine/run/ConversionRun.h"
#include "../RecordingRunView.h"
#include "../support/ConverterLink.h"
#include "../support/TemporaryFolder.h"
#include "engine/run/PlanSession.h"
#include "settings/SettingLists.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>

#include <filesystem>
#include <fstream>
#include <thread>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// A converter that answers the run's commands as FFmpeg would, driven by the first word of its
// input file: "corrupt" is refused, anything else is a five-second input whose conversion
// writes every piece its command names.
const std::vector<std::string> kFakeConverter = {
    "if:input=corrupt",
    "print:{input}: Invalid data found when processing input\\n",
    "exit:1",
    "if:any",
    "print:Input #0, fake, from '{input}':\\n",
    "print:  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s\\n",
    "if:probe",
    "print:At least one output file must be specified\\n",
    "exit:1",
    "if:any",
    "pieces:piece\\n",
    "exit:0"};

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
        test::placeActingConverter(converter.programPath, kFakeConverter);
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

    test::TemporaryFolder temporary{"run"};
    fs::path root;
    std::string staging;
    ConverterLocation converter;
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
