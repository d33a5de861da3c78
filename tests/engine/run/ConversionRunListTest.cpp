#include "ScriptedRun.h"
#include "engine/plan/TemporaryPieces.h"
#include "engine/run/RunReport.h"
#include "settings/SettingLists.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// The run over a list of files, one at a time, with converters that answer by the first word
// of each input (see ScriptedRunTest).
using ConversionRunListTest = test::ScriptedRunTest;

TEST_F(ConversionRunListTest, ConvertsEveryFileAndGivesTheControlsBack) {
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
    EXPECT_TRUE(startedEndingWith(" -i " + input("b.flac")));
    EXPECT_EQ(converters.startedWith("tmp.wav"), 0);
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

TEST_F(ConversionRunListTest, FailedFilesAreReportedWithTheConvertersReason) {
    add("good.mp3", "ok");
    add("bad.mp3", "corrupt");
    add("silent.mp3", "nopiece");
    add("broken.mp3", "failing");
    options.soundReminder = 1;

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    // The converted file left the list; the failed ones stay for the next run, in their order.
    EXPECT_EQ(files.queue(), (std::vector<std::string>{input("bad.mp3"), input("silent.mp3"),
                                                       input("broken.mp3")}));
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.converted, 1);
    ASSERT_EQ(report.failed.size(), 3u);
    EXPECT_EQ(report.failed[0].input, input("bad.mp3"));
    EXPECT_EQ(report.failed[0].reason,
              input("bad.mp3") + ": Invalid data found when processing input");
    EXPECT_EQ(report.failed[1].reason, "The converter wrote no piece.");
    EXPECT_EQ(report.failed[2].reason, "Error writing trailer of fake output");
    EXPECT_EQ(view.caption, "Done. 3 of 4 files failed.");
    // Each file was announced when it began and when it was over, and the run at its end.
    EXPECT_EQ(view.events, (std::vector<std::string>{
                               "started " + input("good.mp3"), "converted " + input("good.mp3"),
                               "started " + input("bad.mp3"), "failed " + input("bad.mp3"),
                               "started " + input("silent.mp3"), "failed " + input("silent.mp3"),
                               "started " + input("broken.mp3"), "failed " + input("broken.mp3"),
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
TEST_F(ConversionRunListTest, AFailedFileIsTriedOncePerRunAndAgainByTheNextRun) {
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

    const std::string bad = input("bad.mp3");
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

TEST_F(ConversionRunListTest, PiecesLeftFromAnEarlierRunDoNotCountAsWritten) {
    add("silent.mp3", "nopiece");
    fs::create_directories(root / "out");
    std::ofstream(root / "out" / "silent00000.mp3") << "from an earlier run";

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    EXPECT_EQ(run->lastReport().converted, 0);
    EXPECT_EQ(run->lastReport().failed.size(), 1u);
    EXPECT_EQ(view.caption, "Done. 1 of 1 file failed.");
}

TEST_F(ConversionRunListTest, AConverterThatCannotStartStopsTheRunOnce) {
    add("a.mp3", "ok");
    add("b.mp3", "ok");
    converters = test::ScriptedConverters{};
    converters.when("", {.startFailure = Failure::Kind::ConverterNotFound});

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

TEST_F(ConversionRunListTest, ChangesDuringTheRunApplyFromTheNextFile) {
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
    EXPECT_EQ(converters.startedWith("-segment_time 0"), 0);
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(view.caption, "Done.");
}

TEST_F(ConversionRunListTest, AFileRemovedDuringItsConversionDoesNotTakeTheNextOneWithIt) {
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

TEST_F(ConversionRunListTest, APieceLengthChangedToZeroBeforeTheTickIsRefused) {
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
    EXPECT_TRUE(converters.started().empty());
    EXPECT_EQ(view.commands.back(), Commands::Enabled);
}

TEST_F(ConversionRunListTest, AFlacFileWithoutADurationIsDecodedToLearnIt) {
    add("long.flac", "noduration");
    bool decodedSeen = false;
    int durationSeen = 0;
    auto run = makeRun();
    betweenSteps = [&] {
        decodedSeen = decodedSeen || fs::exists(fs::path(staging) / "tmp.wav");
        durationSeen = std::max(durationSeen, run->totalSeconds());
    };
    run->runToEnd(betweenSteps);

    EXPECT_EQ(
        converters.startedWith("-threads 1 -i " + input("long.flac") + " " + staging + "/tmp.wav"),
        1);
    EXPECT_TRUE(startedEndingWith(" -i " + staging + "/tmp.wav"));
    EXPECT_TRUE(decodedSeen);
    EXPECT_FALSE(fs::exists(fs::path(staging) / "tmp.wav"));
    // The duration was learnt from the decoded copy (the FLAC file's own probe said N/A) and
    // drove the bar while the file converted.
    EXPECT_EQ(durationSeen, 5);
    EXPECT_EQ(run->lastReport().converted, 1);
}

// Pieces of one run never replace each other nor an input of the run: a file whose pieces
// would land on such a file gets the first free "base (n)" name instead.
TEST_F(ConversionRunListTest, PiecesNeverReplaceThoseOfTheRunOrItsInputs) {
    struct Input {
        fs::path path;
        std::string kind;
    };
    fs::create_directories(root / "in" / "A");
    fs::create_directories(root / "in" / "B");
    fs::create_directories(root / "out");
    const std::vector<Input> inputs = {
        {root / "in" / "A" / "x.wav", "ok"},
        {root / "in" / "B" / "x.wav", "ok"},
        {root / "in" / "x.flac", "ok"},
        // An input in the output folder that talk.wav's second piece would replace.
        {root / "out" / "talk00001.mp3", "ok"},
        {root / "in" / "talk.wav", "ok"},
        // Names without an extension are their own base names.
        {root / "in" / "interview", "ok"},
        {root / "in" / "lecture", "ok"},
    };
    for (const Input& one : inputs) {
        addAt(one.path, one.kind);
    }
    // A piece from before the run is the converter's to overwrite, as it is told to.
    std::ofstream(root / "out" / "lecture00000.mp3") << "from an earlier run";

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
    std::ifstream kept(root / "out" / "talk00001.mp3");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "ok");
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.converted, 7);
    EXPECT_EQ(report.pieces.size(), 21u);
    EXPECT_EQ(view.caption, "Done.");
}

// A file kept whole is one output named after it; the same rule keeps it from replacing an
// input or another output of the run. A file to be cut at chapters that has none (no file
// tells its chapters yet) is one numbered piece, and its line says why.
TEST_F(ConversionRunListTest, WholeFilesAreNamedAfterTheInputAndReplaceNothing) {
    fs::create_directories(root / "in" / "A");
    fs::create_directories(root / "in" / "B");
    fs::create_directories(root / "out");
    const std::vector<fs::path> inputs = {
        root / "in" / "A" / "x.wav",
        root / "in" / "B" / "x.wav",
        // An input in the output folder that its own output would replace.
        root / "out" / "song.mp3",
    };
    for (const fs::path& path : inputs) {
        addAt(path, "ok");
    }
    // An output from before the run is the converter's to overwrite, as it is told to.
    std::ofstream(root / "out" / "x.mp3") << "from an earlier run";
    view.choices.unitIndex = settings::kWholeFileUnit;
    view.choices.splitText = "not read";

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd(betweenSteps);

    EXPECT_EQ(outputNames(),
              (std::vector<std::string>{"song (2).mp3", "song.mp3", "x (2).mp3", "x.mp3"}));
    std::ifstream kept(root / "out" / "song.mp3");
    std::string content;
    std::getline(kept, content);
    EXPECT_EQ(content, "ok");
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.converted, 3);
    EXPECT_EQ(report.pieces.size(), 3u);
    EXPECT_TRUE(report.notes.empty());
    // One command a file, with neither a cut nor a numbered name.
    EXPECT_EQ(converters.startedWith(" -ss "), 0);
    EXPECT_EQ(converters.startedWith("-segment_time"), 0);

    view.choices.unitIndex = settings::kChaptersUnit;
    view.choices.splitText = "1";
    add("talk.wav", "ok");
    auto chapters = makeRun();
    ASSERT_EQ(chapters->start(), StartResult::Armed);
    chapters->runToEnd(betweenSteps);
    EXPECT_TRUE(fs::exists(root / "out" / "talk00000.mp3"));
    EXPECT_FALSE(fs::exists(root / "out" / "talk00001.mp3"));
    ASSERT_EQ(chapters->lastReport().notes.size(), 1u);
    EXPECT_EQ(chapters->lastReport().notes[0].reason,
              "It has no chapters, so it was converted whole.");
}

TEST_F(ConversionRunListTest, TheLastPieceOfAFailedConversionIsNotCounted) {
    add("broken.mp3", "failing");
    auto run = makeRun();
    run->runToEnd(betweenSteps);
    // The file's one command began all three pieces and failed: any of them may be cut short,
    // so none is counted, and none that is not counted stays under a piece's name.
    EXPECT_TRUE(outputNames().empty());
    EXPECT_EQ(run->lastReport().pieces.size(), 0u);
}

TEST_F(ConversionRunListTest, APieceBeyondTheEndOfTheAudioIsRemoved) {
    add("short.mp3", "short");
    auto run = makeRun();
    run->runToEnd(betweenSteps);
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"short00000.mp3", "short00001.mp3"}));
    EXPECT_EQ(run->lastReport().pieces.size(), 2u);
    EXPECT_EQ(run->lastReport().converted, 1);
}

// The run never waits for the converter: every step returns to its caller, which is where the
// window answers. The converter here goes on only when the test, between two steps, lets it.
TEST_F(ConversionRunListTest, EveryStepReturnsWhileTheConverterStillRuns) {
    add("a.mp3", "wait");
    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);

    int stepsWhileConverting = 0;
    int longestAskedPause = 0;
    RunStep step = run->begin();
    while (step.running) {
        longestAskedPause = std::max(longestAskedPause, step.nextTickMilliseconds);
        if (view.caption == "40%" && ++stepsWhileConverting == 5) {
            go = true;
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

TEST_F(ConversionRunListTest, AStartWhileARunGoesOnStartsNoSecondOne) {
    add("a.mp3", "wait");
    add("b.mp3", "ok");
    auto run = makeRun();
    RunStep step = run->begin();
    ASSERT_TRUE(step.running);
    EXPECT_FALSE(run->begin().running);
    go = true;
    while (step.running) {
        std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
        step = run->tick();
    }
    EXPECT_EQ(run->lastReport().converted, 2);
    EXPECT_EQ(view.runsFinished, 1);
    // A probe and one command for all three pieces of each file, and the run's one question
    // for the converter's filters.
    EXPECT_EQ(converters.started().size(), 5u);
}

// A converter without the cutting filter (FFmpeg before 4.4, as the Windows build ships) gets a
// command per piece instead of a one-decode command that it would refuse; the run asks once.
class ConversionRunCuttingTest : public test::ScriptedRunTest,
                                 public ::testing::WithParamInterface<bool> {};

TEST_P(ConversionRunCuttingTest, TheConvertersFiltersDecideHowPiecesAreCut) {
    const bool hasFilter = GetParam();
    hasCuttingFilter = hasFilter;
    add("a.mp3", "ok");
    add("b.mp3", "ok");
    auto run = makeRun();
    run->runToEnd(betweenSteps);

    EXPECT_EQ(outputNames(), (std::vector<std::string>{"a00000.mp3", "a00001.mp3", "a00002.mp3",
                                                       "b00000.mp3", "b00001.mp3", "b00002.mp3"}));
    EXPECT_EQ(run->lastReport().pieces.size(), 6u);
    EXPECT_EQ(converters.startedWith("-hide_banner -filters"), 1);
    EXPECT_EQ(converters.startedWith("asegment="), hasFilter ? 2 : 0);
    // Two probes and the question, and then one command per file or one per piece.
    EXPECT_EQ(converters.started().size(), hasFilter ? 5u : 9u);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheFilter, ConversionRunCuttingTest, ::testing::Bool());

// A stop in the middle of the second of three files, with a converter that ends when asked and
// with one that has to be killed.
class ConversionRunStopTest : public test::ScriptedRunTest,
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
        // Stop is clicked once the second file has written a piece, which is still under its
        // temporary name; a second click while the run stops changes nothing.
        if (hasTemporaryPiece("b00000.mp3") && stopsAsked < 2) {
            ++stopsAsked;
            run->stop();
        }
    });

    EXPECT_EQ(outputNames(), (std::vector<std::string>{"a00000.mp3", "a00001.mp3", "a00002.mp3",
                                                       "b00003.mp3", "other.txt"}));
    EXPECT_FALSE(converters.anyRunning());
    ASSERT_EQ(files.count(), 2);
    EXPECT_EQ(files.at(0).queuePath, input("b.wav"));
    EXPECT_EQ(files.at(1).queuePath, input("c.wav"));

    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.ending, RunReport::Ending::Interrupted);
    EXPECT_EQ(report.converted, 1);
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(report.stopped, std::vector<std::string>{input("b.wav")});
    EXPECT_EQ(report.pieces.size(), 3u);
    // Nothing to tell but the stop; the controls are back and the bar empty.
    ASSERT_EQ(view.endingReports.size(), 1u);
    EXPECT_FALSE(view.endingReports[0].startFailure.has_value());
    EXPECT_FALSE(view.endingReports[0].refusal.has_value());
    EXPECT_EQ(view.caption, "Stopped.");
    EXPECT_EQ(view.width, 0);
    EXPECT_EQ(view.commands.back(), Commands::Enabled);
    EXPECT_EQ(view.endings, std::vector<RunReport::Ending>{RunReport::Ending::Interrupted});
    EXPECT_EQ(converters.startedWith(input("c.wav")), 0) << "the third file was never started";
    EXPECT_FALSE(run->running());

    // The stopped files are converted by the next run.
    run->stop(); // no run goes on: nothing happens
    std::ofstream(input("b.wav")) << "ok\n";
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd();
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(run->lastReport().converted, 2);
}

INSTANTIATE_TEST_SUITE_P(Converters, ConversionRunStopTest, ::testing::Values("hold", "stubborn"));

} // namespace
} // namespace sonvark::engine
