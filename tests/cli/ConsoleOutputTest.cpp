/*
 * Tests for the console side of the command line: ProgressLine's static helpers that clean, fit
 * and draw a line; ConsoleRunView driven through the calls a run makes; RunSummary's text and exit
 * status; and ConsoleHost's message stream and dialogs. The view fixture keeps a file list and a
 * QueuedInputs that maps each queue path to the name the user gave, and the view prints that given
 * name in place of the queue path. The view writes to the fixture's out stream and the host to a
 * separate messages stream, so each test can check what went to each stream on its own.
 */
#include "cli/ConsoleHost.h"
#include "cli/ConsoleRunView.h"
#include "cli/ProgressLine.h"
#include "cli/RunSummary.h"
#include "engine/MovingBar.h"

#include <gtest/gtest.h>

#include <sstream>

namespace sonvark::cli {
namespace {

// Each control character, carriage return, tab, ESC and DEL included, becomes "?", and a newline
// survives only with LineEnds::Kept; multibyte UTF-8 passes unchanged. For example "\x1b[2J" comes
// out as "?[2J", so the escape can no longer act on the terminal.
TEST(ProgressLine, ControlCharactersNeverReachTheTerminal) {
    struct Case {
        std::string text;
        LineEnds lineEnds;
        std::string shown;
    };
    const Case cases[] = {
        {"plain name.mp3", LineEnds::Replaced, "plain name.mp3"},
        {"two\nlines.mp3", LineEnds::Replaced, "two?lines.mp3"},
        {"two\nlines", LineEnds::Kept, "two\nlines"},
        {"a\rb\tc\x1b[2Jd\x7f", LineEnds::Kept, "a?b?c?[2Jd?"},
        {"音乐 🎵.mp3", LineEnds::Replaced, "音乐 🎵.mp3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProgressLine::printable(c.text, c.lineEnds), c.shown);
    }
}

// fitted counts display columns, not bytes. "a longer name.mp3" in 10 columns keeps 7 letters plus
// "...", which is exactly 10. A Chinese letter takes two columns, so "音乐音乐音乐" in 8 keeps two
// letters (4 columns) plus "..." for 7, because a third letter would need 9. With 3 columns only
// "..." is left, and 0 gives an empty string.
TEST(ProgressLine, FittedTextNeverExceedsItsColumnsAndNeverCutsACharacter) {
    struct Case {
        std::string text;
        int columns;
        std::string fitted;
    };
    const Case cases[] = {
        {"short", 10, "short"},
        {"exactly10c", 10, "exactly10c"},
        {"a longer name.mp3", 10, "a longe..."},
        // Chinese letters take two columns each.
        {"音乐音乐音乐", 8, "音乐..."},
        {"音乐音乐", 8, "音乐音乐"},
        {"🎵🎵🎵🎵🎵", 7, "🎵🎵..."},
        {"abcdef", 3, "..."},
        {"abcdef", 0, ""},
    };
    for (const auto& c : cases) {
        const std::string fitted = ProgressLine::fitted(c.text, c.columns);
        EXPECT_EQ(fitted, c.fitted) << c.text << " in " << c.columns;
        // std::max clamps the bound, so a negative column count would be checked against zero
        // rather than a negative width.
        EXPECT_LE(ProgressLine::columnsOf(fitted), std::max(c.columns, 0));
    }
}

TEST(ProgressLine, BarAndElapsedTime) {
    // bar scales its first argument against engine::kFullBarWidth onto the given number of cells
    // and clamps it. Half the full width fills 2 of 4 cells, three times the full width still
    // fills 4, and a negative value fills none.
    EXPECT_EQ(ProgressLine::bar(0, 4), "[----]");
    EXPECT_EQ(ProgressLine::bar(engine::kFullBarWidth / 2, 4), "[##--]");
    EXPECT_EQ(ProgressLine::bar(engine::kFullBarWidth, 4), "[####]");
    EXPECT_EQ(ProgressLine::bar(engine::kFullBarWidth * 3, 4), "[####]");
    EXPECT_EQ(ProgressLine::bar(-100, 4), "[----]");

    // elapsed takes seconds. 750 seconds is 12:30, and an hour field appears only from 3600 on, so
    // 3723 shows as 1:02:03.
    EXPECT_EQ(ProgressLine::elapsed(0), "0:00");
    EXPECT_EQ(ProgressLine::elapsed(7), "0:07");
    EXPECT_EQ(ProgressLine::elapsed(750), "12:30");
    EXPECT_EQ(ProgressLine::elapsed(3723), "1:02:03");
}

// The rendered line must stay strictly narrower than the terminal, whatever the name's length or
// width, so the cursor never reaches the last column and the line never wraps.
TEST(ProgressLine, RenderedLineFitsTheTerminalWhateverTheName) {
    for (const std::string& name :
         std::vector<std::string>{"a.mp3", std::string(300, 'x') + ".mp3",
                                  std::string("新年快乐🎉") + std::string(100, 'y')}) {
        for (const int columns : {20, 40, 80, 200}) {
            // The fields are the name, the percentage text, a bar value of half the full width and
            // 65 elapsed seconds, which show as 1:05. From 80 columns up the full 24-cell bar
            // fits, half filled.
            const std::string line =
                ProgressLine::render({name, "45.6%", engine::kFullBarWidth / 2, 65}, columns);
            EXPECT_LT(ProgressLine::columnsOf(line), columns) << name << " in " << columns;
            if (columns >= 80) {
                EXPECT_NE(line.find("45.6% 1:05"), std::string::npos) << line;
                EXPECT_NE(line.find("[############------------]"), std::string::npos) << line;
            }
        }
    }
}

// Once the time left is known it follows the elapsed time; the line still never wraps, and a
// narrow terminal cuts the name before the figures.
TEST(ProgressLine, TheTimeLeftFollowsTheElapsedTime) {
    // The fifth field, 130 seconds, appears as "2:10 left" after the elapsed time. At 30 columns
    // only the width bound is checked, because the name is cut before the figures.
    for (const int columns : {30, 60, 80}) {
        const std::string line = ProgressLine::render(
            {"talk.mp3", "45.6%", engine::kFullBarWidth / 2, 65, 130}, columns);
        EXPECT_LT(ProgressLine::columnsOf(line), columns) << line;
        if (columns >= 60) {
            EXPECT_NE(line.find("45.6% 1:05, 2:10 left"), std::string::npos) << line;
        }
    }
    // Without the fifth field the time left is unknown, and no "left" is printed.
    const std::string unknown =
        ProgressLine::render({"talk.mp3", "45.6%", engine::kFullBarWidth / 2, 65}, 80);
    EXPECT_EQ(unknown.find("left"), std::string::npos) << unknown;
}

// Drives the view as the run does for two files, the first converted and the second failed,
// after a third that was refused before it was prepared.
class ConsoleRunViewTest : public ::testing::Test {
protected:
    // remember links the queue path to the given name; a staged "/stage/b.tmp" is therefore
    // printed under the user's "/m/b.mp3".
    void addFile(const std::string& queuePath, const std::string& givenName) {
        files.append({queuePath, queuePath, "MP3"});
        inputs.remember(queuePath, givenName);
    }

    // The calls follow a run's order: first a failure for a file refused before it was prepared,
    // then the first file through its caption, start, moving bar, half progress and three pieces,
    // then the second file failing with its bar still moving, and finally the run's ending, the
    // re-enabled commands, the closing progress text and runFinished.
    void runTwoFiles(ConsoleRunView& view) {
        using engine::FileOutcome;
        // This failure arrives before any fileStarted. The tests below expect no output line for
        // it, because its reason belongs to the summary.
        view.fileFinished({FileOutcome::Kind::Failed, "/m/pipe.mp3", "Not a regular file.", {}});
        view.setProgressCaption("Preparing Files...");
        view.fileStarted(files.at(0));
        view.setMovingBar(engine::BarAnimation::On);
        view.setMovingBar(engine::BarAnimation::Off);
        view.progress(0.5, "50%");
        view.fileFinished({FileOutcome::Kind::Converted,
                           files.at(0).queuePath,
                           {},
                           {"/o/a00000.mp3", "/o/a00001.mp3", "/o/a00002.mp3"}});

        view.setProgressCaption("Preparing Files...");
        view.fileStarted(files.at(1));
        view.setMovingBar(engine::BarAnimation::On);
        view.fileFinished(
            {FileOutcome::Kind::Failed, files.at(1).queuePath, "b.tmp: Invalid data found", {}});

        // runEnding comes before the bar and commands are reset. In the stopped test below, this
        // is the point at which a start failure reaches the host.
        engine::RunReport report;
        report.ending = engine::RunReport::Ending::Finished;
        view.runEnding(report);
        view.setMovingBar(engine::BarAnimation::Off);
        view.setCommands(engine::Commands::Enabled);
        view.progress(0.0, "Done. 1 of 2 files failed.");
        view.runFinished(report);
    }

    filelist::FileList files;
    QueuedInputs inputs;
    std::ostringstream out;
    std::ostringstream messages;
    ConsoleHost host{messages};
};

TEST_F(ConsoleRunViewTest, WithoutATerminalEachFileGetsOneLineWithItsGivenName) {
    addFile("/m/a.mp3", "/m/a.mp3");
    addFile("/stage/b.tmp", "/m/b\nnew.mp3");
    // OneLinePerFile writes one finished line per started file and never uses a carriage return.
    // The newline inside the second given name is printed as "?".
    ConsoleRunView view({}, inputs, ProgressStyle::OneLinePerFile, out, 80, host);
    runTwoFiles(view);

    std::istringstream lines(out.str());
    std::string first, second, rest;
    std::getline(lines, first);
    std::getline(lines, second);
    std::getline(lines, rest);
    EXPECT_TRUE(first.starts_with("/m/a.mp3: converted, 3 pieces (")) << first;
    // The reason is given once, in the summary.
    EXPECT_TRUE(second.starts_with("/m/b?new.mp3: failed (")) << second;
    EXPECT_EQ(out.str().find("Invalid data found"), std::string::npos);
    // A third line would be empty here, so the refused pipe file printed nothing of its own.
    EXPECT_EQ(rest, "");
    EXPECT_EQ(out.str().find('\r'), std::string::npos);
}

TEST_F(ConsoleRunViewTest, OnATerminalTheLineIsRedrawnAndEndsWithTheOutcome) {
    addFile("/m/a.mp3", "/m/a.mp3");
    addFile("/stage/b.tmp", "/m/b.mp3");
    // In RedrawnLine style each update starts with "\r", so it overwrites the line in place. At 60
    // columns the names are shown without their folder.
    ConsoleRunView view({}, inputs, ProgressStyle::RedrawnLine, out, 60, host);
    runTwoFiles(view);

    const std::string text = out.str();
    EXPECT_NE(text.find("\ra.mp3 [------------------------] Preparing Files..."),
              std::string::npos);
    EXPECT_NE(text.find("\ra.mp3 [############------------] 50% "), std::string::npos);
    EXPECT_NE(text.find("\ra.mp3  converted, 3 pieces  "), std::string::npos);
    EXPECT_NE(text.find("\rb.mp3  failed  "), std::string::npos);
    EXPECT_EQ(text.find("Invalid data found"), std::string::npos);
    // Two finished files, two line ends: the progress itself never starts a new line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    std::istringstream lines(text);
    // On each newline-ended line only the text after the last "\r" stays visible, so that part
    // alone is measured against the width.
    for (std::string line; std::getline(lines, line);) {
        const size_t lastRedraw = line.rfind('\r');
        EXPECT_LT(ProgressLine::columnsOf(line.substr(lastRedraw + 1)), 60) << line;
    }
}

TEST_F(ConsoleRunViewTest, AFileTheRunCouldNotFinishIsShownAsStopped) {
    addFile("/m/a.mp3", "/m/a.mp3");
    ConsoleRunView view({}, inputs, ProgressStyle::OneLinePerFile, out, 80, host);
    view.setProgressCaption("Preparing Files...");
    view.fileStarted(files.at(0));
    view.setMovingBar(engine::BarAnimation::On);
    // The converter could not be started: the run says why as it ends.
    engine::RunReport report;
    report.ending = engine::RunReport::Ending::Stopped;
    // commandStartFailure builds the failure the report carries. runEnding passes its text to the
    // host, which adds the "sonvark-cli: " prefix.
    report.startFailure = engine::commandStartFailure(engine::Failure::Kind::ConverterNotFound);
    view.runEnding(report);
    EXPECT_EQ(messages.str(), "sonvark-cli: File or command not found\n");
    view.setMovingBar(engine::BarAnimation::Off);
    view.setCommands(engine::Commands::Enabled);
    // Bar and command changes alone write nothing, so no outcome is printed before runFinished.
    EXPECT_EQ(out.str(), "") << "nothing is guessed from the controls";
    view.progress(0.0, "Stopped.");
    view.runFinished(report);
    const std::string text = out.str();
    // A file that was started but never finished when runFinished arrives is reported as stopped,
    // on one line.
    EXPECT_TRUE(text.starts_with("/m/a.mp3: stopped (")) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

// Two files at once on a terminal: one progress line for the run names both files; a file
// that ends gets its finished line, and the line of the other comes back under it.
TEST_F(ConsoleRunViewTest, FilesAtOnceShareOneProgressLineThatNamesThem) {
    addFile("/m/a.mp3", "/m/a.mp3");
    addFile("/m/b.mp3", "/m/b.mp3");
    ConsoleRunView view({}, inputs, ProgressStyle::RedrawnLine, out, 80, host);
    // Both files are started before either ends, so the shared progress line names them together,
    // joined by ", ".
    view.fileStarted(files.at(0));
    view.fileStarted(files.at(1));
    view.progress(0.5, "50%");
    view.fileFinished({engine::FileOutcome::Kind::Converted, files.at(0).queuePath, {}, {"/o/x"}});
    view.progress(0.75, "75%");
    engine::RunReport report;
    report.ending = engine::RunReport::Ending::Interrupted;
    // On an Interrupted ending the file still running, b.mp3, gets a stopped line. That line is
    // the second newline counted below.
    view.runFinished(report);

    const std::string text = out.str();
    EXPECT_NE(text.find("\ra.mp3, b.mp3 [############------------] 50% "), std::string::npos)
        << text;
    EXPECT_NE(text.find("\ra.mp3  converted, 1 piece  "), std::string::npos) << text;
    EXPECT_NE(text.find("\rb.mp3 [##################------] 75% "), std::string::npos) << text;
    EXPECT_NE(text.find("\rb.mp3  stopped  "), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

// A file's line says what it became: the output it was kept whole as, or its pieces counted,
// one numbered piece included; a plan's line says the same of what the run would write.
TEST_F(ConsoleRunViewTest, AFileKeptWholeIsNamedAndPiecesAreCounted) {
    struct Case {
        const char* name;
        std::vector<std::string> outputs;
        bool keptWhole;
        const char* said;
    };
    const Case cases[] = {
        {"kept whole", {"/o/Song.ogg"}, true, "Song.ogg"},
        {"one numbered piece", {"/o/Song00000.ogg"}, false, "1 piece"},
        {"pieces", {"/o/Song00000.ogg", "/o/Song00001.ogg"}, false, "2 pieces"},
    };
    addFile("/m/Song.flac", "/m/Song.flac");
    // Each case checks both the run's line and the plan's line for the same outputs. out is
    // cleared before each, so starts_with looks at one line only. A single numbered output that
    // was not kept whole still counts as "1 piece".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string expected =
            c.keptWhole ? std::string("kept whole as ") + c.said : std::string(c.said);
        out.str("");
        ConsoleRunView view({}, inputs, ProgressStyle::OneLinePerFile, out, 80, host);
        view.fileStarted(files.at(0));
        engine::FileOutcome outcome{
            engine::FileOutcome::Kind::Converted, "/m/Song.flac", {}, c.outputs};
        outcome.keptWhole = c.keptWhole;
        view.fileFinished(outcome);
        EXPECT_TRUE(out.str().starts_with("/m/Song.flac: converted, " + expected + " ("))
            << out.str();

        out.str("");
        // Each output becomes one planned piece. The line checked depends on the number of pieces
        // and, when the file was kept whole, on the piece's name.
        engine::PlannedFile plan{"/m/Song.flac", {}, {}, c.keptWhole};
        for (const std::string& output : c.outputs) {
            plan.pieces.push_back({output, 0, 1000, std::nullopt});
        }
        view.fileStarted(files.at(0));
        view.filePlanned(plan);
        EXPECT_TRUE(out.str().starts_with("/m/Song.flac: planned, " + expected + " ("))
            << out.str();
    }
}

TEST(RunSummary, ListsCountsFailuresPiecesAndFolderAndGivesTheExitStatus) {
    QueuedInputs inputs;
    // With this mapping, failure and skip entries for "/stage/x.tmp" are listed under the given
    // name "/m/音乐.mp3".
    inputs.remember("/stage/x.tmp", "/m/音乐.mp3");
    std::vector<engine::FileFailure> none;
    std::vector<engine::FileFailure> notFound{{"/m/gone.mp3", "No such file or folder."}};

    engine::RunReport allGood;
    allGood.ending = engine::RunReport::Ending::Finished;
    allGood.converted = 2;
    allGood.pieces = {"/o/a00000.ogg", "/o/b00000.ogg", "/o/b00001.ogg"};
    // The file total adds the converted files, the report's failed and skipped files and the
    // failures passed in the third argument. Here that is 2 + 0 = 2, so "2 of 2".
    const RunSummary good{allGood, inputs, none, "/o"};
    EXPECT_EQ(good.text(), "Converted: 2 of 2 files\nPieces written: 3\nOutput folder: /o\n");
    EXPECT_EQ(good.exitStatus(), kAllConverted);

    // A file that named nothing spoils an otherwise good run.
    EXPECT_EQ((RunSummary{allGood, inputs, notFound, "/o"}.exitStatus()), kSomeFailed);

    engine::RunReport someFailed = allGood;
    someFailed.failed.push_back({"/stage/x.tmp", "x.tmp: Invalid data found when processing"});
    const RunSummary bad{someFailed, inputs, notFound, "/o"};
    // 2 converted, 1 failed in the run and 1 name that named nothing make 4. The named failure is
    // listed before the run's own failure.
    EXPECT_EQ(bad.text(), "Converted: 2 of 4 files\n"
                          "Failed: 2\n"
                          "  /m/gone.mp3\n    No such file or folder.\n"
                          "  /m/音乐.mp3\n    x.tmp: Invalid data found when processing\n"
                          "Pieces written: 3\n"
                          "Output folder: /o\n");
    EXPECT_EQ(bad.exitStatus(), kSomeFailed);

    // A file skipped as asked (its pieces were there) is counted and named on its own, and
    // spoils nothing; beside a failure the status is still that of the failure.
    engine::RunReport someSkipped = allGood;
    someSkipped.skipped.push_back({"/stage/x.tmp", "Skipped: its pieces are already there."});
    const RunSummary skipped{someSkipped, inputs, none, "/o"};
    // A skipped file enters the total, 2 + 1 = 3, but it is listed apart from the failures.
    EXPECT_EQ(skipped.text(), "Converted: 2 of 3 files\n"
                              "Skipped (their pieces were already there): 1\n"
                              "  /m/音乐.mp3\n"
                              "Pieces written: 3\n"
                              "Output folder: /o\n");
    EXPECT_EQ(skipped.exitStatus(), kAllConverted);
    EXPECT_EQ((RunSummary{someSkipped, inputs, notFound, "/o"}.exitStatus()), kSomeFailed);

    engine::RunReport stopped;
    stopped.ending = engine::RunReport::Ending::Stopped;
    // The fifth argument, 3, counts the files that were not tried. It enters the total, so the
    // summary reads "0 of 3".
    const RunSummary stop{stopped, inputs, none, "/o", 3};
    EXPECT_EQ(stop.text(), "Converted: 0 of 3 files\n"
                           "The run stopped: the converter could not be started. Not tried: 3\n"
                           "Pieces written: 0\n"
                           "Output folder: /o\n");
    EXPECT_EQ(stop.exitStatus(), kSomeFailed);
}

TEST(ConsoleHost, MessagesGoToTheStreamAndDialogsAreCancelled) {
    std::ostringstream messages;
    ConsoleHost host(messages);
    // The dialog title is dropped and the message gets a single "sonvark-cli: " prefix. The inner
    // newline is kept, while ESC becomes "?".
    host.showMessage("first line\nsecond \x1b[31mred\n", "Sonvark", MessageIcon::Error);
    // The window's dialog title means nothing on a console.
    EXPECT_EQ(messages.str(), "sonvark-cli: first line\nsecond ?[31mred\n");

    // What the summary will say anyway is left out; everything else still goes out.
    host.leaveOut([](const std::string& text) { return text.starts_with("Failed:"); });
    host.showMessage("Failed: a.mp3", "Report", MessageIcon::Exclamation);
    host.showMessage("Split: no", "Split", MessageIcon::Exclamation);
    EXPECT_EQ(messages.str(), "sonvark-cli: first line\nsecond ?[31mred\nsonvark-cli: Split: no\n");

    // Each dialog answers nullopt, as a cancelled dialog would, so nothing waits for a user on a
    // console.
    EXPECT_EQ(host.browseForFolder("Please select a folder:"), std::nullopt);
    EXPECT_EQ(host.showFileDialog({}), std::nullopt);
    EXPECT_EQ(host.chooseColor(0), std::nullopt);
}

} // namespace
} // namespace sonvark::cli
