#include "../RecordingRunView.h"
#include "ScratchFolder.h"
#include "ScriptedConverters.h"
#include "engine/plan/TemporaryPieces.h"
#include "engine/run/ConversionRun.h"
#include "engine/run/FilesAtOnce.h"
#include "platform/HiddenFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;
using test::ConverterScript;

constexpr const char* kFiveSeconds =
    "  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s\n";

// The run over scripted converters: no process, no shell and no sleep, so these tests run
// alike on every system. Each input of five seconds is cut every two seconds.
class ConversionRunScriptedTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root / "in");
        view.choices.outputFolder = scratch.text("out");
        view.choices.splitText = "2";
    }

    void add(const std::string& name) {
        const std::string path = scratch.text(fs::path("in") / name);
        std::ofstream(path) << "audio\n";
        files.append({path, name, "X"});
    }

    // Every piece command writes its piece and ends as the script says; every probe finds five
    // seconds; the converter has the filter that cuts many pieces out of one decode.
    void script(ConverterScript pieces) {
        converters.when("-hide_banner -filters",
                        {.prints = {" ... asegment          A->N       Segment audio stream.\n"}});
        pieces.writes = test::writesPiecesIn(view.choices.outputFolder);
        converters.when("-y", std::move(pieces));
        converters.when(" -i ", {.prints = {"Input #0, mp3, from 'in':\n", kFiveSeconds}});
    }

    std::unique_ptr<ConversionRun> makeRun() {
        return std::make_unique<ConversionRun>(
            view, files, options, RunFolders{scratch.text("program"), scratch.text("staging")},
            converters);
    }

    // Steps the run until the condition holds or the run is over, waiting between steps only
    // as long as the run asks, as a front end does: the scripted converters never ask, and a
    // stop waits for a converter that ignores it before killing it.
    static void stepUntil(ConversionRun& run, const std::function<bool()>& condition) {
        while (run.running() && !condition()) {
            const RunStep step = run.tick();
            if (step.nextTickMilliseconds > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
            }
        }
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

    test::ScratchFolder scratch{"scripted"};
    fs::path root = scratch.root();
    test::ScriptedConverters converters;
    test::RecordingRunView view;
    filelist::FileList files;
    settings::OptionValues options;
};

TEST_F(ConversionRunScriptedTest, ConvertsEveryFilePieceByPieceAndGivesTheControlsBack) {
    add("a.mp3");
    add("b.mp3");
    script({});
    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd();

    EXPECT_EQ(outputNames(), (std::vector<std::string>{"a00000.mp3", "a00001.mp3", "a00002.mp3",
                                                       "b00000.mp3", "b00001.mp3", "b00002.mp3"}));
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(run->lastReport().ending, RunReport::Ending::Finished);
    EXPECT_EQ(run->lastReport().converted, 2);
    EXPECT_EQ(run->lastReport().pieces.size(), 6u);
    // A probe and one command that writes all three pieces per file, one file after the other,
    // and the run's one question for the converter's filters.
    EXPECT_EQ(converters.started().size(), 5u);
    EXPECT_EQ(converters.mostAtOnce(), 1);
    EXPECT_EQ(view.caption, "Done.");
    EXPECT_EQ(view.commands, (std::vector<Commands>{Commands::Disabled, Commands::Enabled}));
}

TEST_F(ConversionRunScriptedTest, AConverterThatCannotStartStopsTheRunWithTheListAsItWas) {
    add("a.mp3");
    add("b.mp3");
    converters.when("", {.startFailure = Failure::Kind::ConverterNotFound});
    auto run = makeRun();
    run->runToEnd();

    EXPECT_EQ(view.endings, std::vector<RunReport::Ending>{RunReport::Ending::Stopped});
    EXPECT_EQ(view.notices(), std::vector<std::string>{"File or command not found"});
    EXPECT_EQ(files.count(), 2);
    EXPECT_EQ(converters.started().size(), 1u);
}

TEST_F(ConversionRunScriptedTest, AStopEndsTheConvertersAndDeletesTheUnfinishedPieces) {
    struct Case {
        const char* name;
        bool ignoresRequest;
    };
    for (const Case c : {Case{"heeds the request", false}, Case{"is killed", true}}) {
        SCOPED_TRACE(c.name);
        files.clear();
        view = test::RecordingRunView{};
        view.choices.outputFolder = scratch.text("out");
        view.choices.splitText = "2";
        converters = test::ScriptedConverters{};
        add("a.mp3");
        script({.holds = true, .ignoresRequest = c.ignoresRequest});
        auto run = makeRun();
        (void)run->begin();
        stepUntil(*run, [&] { return !outputNames().empty(); });
        // The file's one command has begun all of its pieces, under their temporary names, and
        // the set's names are reserved against other processes.
        const std::string temporary = temporaryPiecePrefix();
        if (platform::leadingDotHidesNames()) {
            ASSERT_EQ(outputNames(),
                      (std::vector<std::string>{temporary + "a00000.mp3", temporary + "a00001.mp3",
                                                temporary + "a00002.mp3", ".sonvark-set-a.mp3"}));
        } else {
            // Where a leading dot hides nothing, the file's temporaries are in a hidden
            // sub-folder of their own, under their final names.
            const std::vector<std::string> names = outputNames();
            ASSERT_EQ(names.size(), 2u);
            EXPECT_TRUE(names[0].starts_with(temporary)) << names[0];
            EXPECT_EQ(names[1], ".sonvark-set-a.mp3");
            std::vector<std::string> inside;
            for (const auto& entry : std::filesystem::directory_iterator(root / "out" / names[0])) {
                inside.push_back(entry.path().filename().string());
            }
            std::sort(inside.begin(), inside.end());
            EXPECT_EQ(inside, (std::vector<std::string>{"a00000.mp3", "a00001.mp3", "a00002.mp3"}));
        }

        // The run ends stale converters before each probe; a stop kills only one that does not
        // heed its request.
        const int killsBefore = converters.kills();
        run->stop();
        EXPECT_TRUE(run->stopping());
        stepUntil(*run, [] { return false; });

        EXPECT_FALSE(run->running());
        EXPECT_EQ(view.endings, std::vector<RunReport::Ending>{RunReport::Ending::Interrupted});
        EXPECT_TRUE(outputNames().empty());
        EXPECT_EQ(files.count(), 1);
        EXPECT_EQ(run->lastReport().stopped, std::vector<std::string>{files.at(0).queuePath});
        EXPECT_EQ(converters.kills() > killsBefore, c.ignoresRequest);
        EXPECT_FALSE(converters.anyRunning());
    }
}

TEST_F(ConversionRunScriptedTest, FilesSideBySideConvertAtOnce) {
    if (processorCores() < 2) {
        GTEST_SKIP() << "one core converts one file at a time";
    }
    options.filesAtOnce = 2;
    add("a.mp3");
    add("b.mp3");
    script({});
    auto run = makeRun();
    run->runToEnd();

    EXPECT_EQ(run->filesAtOnce(), 2);
    EXPECT_EQ(converters.mostAtOnce(), 2);
    EXPECT_EQ(run->lastReport().converted, 2);
    EXPECT_EQ(outputNames().size(), 6u);
    // Side by side no file ends the others' converters.
    EXPECT_EQ(converters.kills(), 1) << "only the stale converters, once as the run begins";
}

// A full disk (or one become read-only) fails the file being written, and every later file into
// that folder would fail the same way and leave a broken piece of its own: the run tries none
// of them, says why once, and keeps none of the pieces of the failed command, any of which may
// be cut short.
TEST_F(ConversionRunScriptedTest, AFullOutputFolderIsGivenUpAfterItsFirstFailure) {
    for (const char* cause : {"No space left on device", "Read-only file system"}) {
        SCOPED_TRACE(cause);
        files.clear();
        fs::remove_all(root / "out");
        view = test::RecordingRunView{};
        view.choices.outputFolder = (root / "out").string();
        view.choices.splitText = "2";
        converters = test::ScriptedConverters{};
        add("a.mp3");
        add("b.mp3");
        add("c.mp3");
        // The first two pieces are written and the third is begun, and then the disk is full.
        converters.when("a00002", {.prints = {std::string("[mp3 @ 0x1] Error writing trailer: ") +
                                              cause + "\n"},
                                   .exitStatus = 1,
                                   .writes = [this](const CommandLine&) {
                                       std::ofstream(root / "out" / "a00000.mp3") << "piece\n";
                                       std::ofstream(root / "out" / "a00001.mp3") << "piece\n";
                                       std::ofstream(root / "out" / "a00002.mp3");
                                   }});
        script({});
        auto run = makeRun();
        run->runToEnd();

        const RunReport& report = run->lastReport();
        EXPECT_EQ(report.ending, RunReport::Ending::Finished);
        ASSERT_EQ(report.failed.size(), 1u);
        EXPECT_TRUE(report.failed[0].reason.ends_with(cause)) << report.failed[0].reason;
        ASSERT_TRUE(report.folderGivenUp.has_value());
        EXPECT_EQ(report.folderGivenUp->reason, report.failed[0].reason);
        EXPECT_TRUE(outputNames().empty());
        EXPECT_EQ(converters.startedWith("b.mp3"), 0);
        EXPECT_EQ(converters.startedWith("c.mp3"), 0);
        // The failed file and the ones not tried stay on the list for the next run.
        EXPECT_EQ(files.count(), 3);
    }
}

} // namespace
} // namespace sonvark::engine
