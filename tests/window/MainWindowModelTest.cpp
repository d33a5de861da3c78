/*
 * Tests the window model without a toolkit. RecordingSurface stands in for the window and keeps
 * the last value shown of each kind, TestHost records messages, sounds and opened paths, and
 * ModelWorld hands both to a model whose clock reads the world's own now field. Each test leads
 * the model through the calls a run makes (setCommands, armStart, startTimerFired, then runEnding
 * and runFinished) and then checks what reached the surface and the host. The table-driven tests
 * build a fresh world for every case, so no state passes from one case to the next.
 */
#include "window/MainWindowModel.h"

#include "TestHost.h"
#include "display/EndMessage.h"
#include "engine/MovingBar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace sonvark::window {
namespace {

using ::testing::HasSubstr;

// A window without a toolkit: it records what the model shows and answers what it asks.
class RecordingSurface : public WindowSurface {
public:
    // The model reads the boxes from here, so a test changes what the window's boxes hold by
    // editing boxes before the call that reads them.
    settings::ConversionChoices choices() override { return boxes; }
    void showControls(const ControlStates& states) override { controls = states; }
    void showBarWidth(int width) override { barWidth = width; }
    void showReading(const BarReading& shown) override { reading = shown; }
    // Fitting is measured in bytes against captionRoom. With room 5, "50%" (3 bytes) fits, but
    // "50% — 0:10 left" (17 bytes, because the dash is 3 bytes in UTF-8) does not.
    bool captionFits(const std::string& text) const override { return text.size() <= captionRoom; }
    void showRunSummary(const std::string& shown) override { summary = shown; }
    void startStartTimer() override { startTimerRuns = true; }
    void stopStartTimer() override { startTimerRuns = false; }
    // Only whether the animation is On is kept; any other state counts as stopped.
    void runMovingBar(engine::BarAnimation state) override {
        movingBarRuns = state == engine::BarAnimation::On;
    }
    RowMarks& rowMarks() override { return marks; }

    settings::ConversionChoices boxes;
    std::size_t captionRoom = 100;
    ControlStates controls;
    // barWidth starts at -1 and summary at "untouched", so a test can tell a value the model
    // showed from one it never showed. For example, the Running test expects summary "" after the
    // start.
    int barWidth = -1;
    BarReading reading;
    std::string summary = "untouched";
    bool startTimerRuns = false;
    bool movingBarRuns = false;
    RowMarks marks;
};

// The model is declared last so that surface, host, paths and options are already constructed when
// it is handed them. The clock lambda reads now at each call, so a test moves time by adding to
// now.
struct ModelWorld {
    ModelWorld() {
        paths.programFolder = "/prog";
        paths.dataFolder = "/prog";
        surface.boxes.outputFolder = "/out";
    }

    RecordingSurface surface;
    test::TestHost host;
    ProgramPaths paths;
    settings::OptionValues options;
    // The tests add 1.0 to now for each second that passes.
    double now = 100.0;
    MainWindowModel model{surface, host, paths, options, [this] { return now; }};
};

// The states a window passes through in a run, reached as the run leads the model there.
enum class Phase { Idle, Armed, Running, Ending, Back };

// runRunning is passed as the second argument of effectOf; enter returns true for it only in
// Running.
struct PhaseState {
    bool runRunning;
};

// Walks a fresh world forward through the phases in order and stops at the one asked for. Back,
// for example, takes setCommands(Disabled), armStart, startTimerFired and then
// setCommands(Enabled). Ending makes no call beyond Running's and differs only in returning
// runRunning false.
PhaseState enter(ModelWorld& world, Phase phase) {
    MainWindowModel& model = world.model;
    if (phase == Phase::Idle) {
        return {false};
    }
    // The start command takes the commands away and arms the start timer.
    model.setCommands(engine::Commands::Disabled);
    model.armStart();
    if (phase == Phase::Armed) {
        return {false};
    }
    model.startTimerFired();
    if (phase == Phase::Running) {
        return {true};
    }
    // The run is over, and the controls are not back yet.
    if (phase == Phase::Ending) {
        return {false};
    }
    model.setCommands(engine::Commands::Enabled);
    return {false};
}

// One row of the table: the controls expected in a phase and, for each command, its effect.
struct CommandCase {
    Phase phase;
    bool toolbarEnabled;
    ConvertFace face;
    std::string convertName;
    // In the order AddFile, AddFolder, Remove, Options, Help, Exit, Convert.
    std::array<Effect, 7> effects;
};

TEST(MainWindowModel, EachStateEnablesItsControlsAndGivesEachCommandItsEffect) {
    constexpr std::array<Command, 7> commands = {
        Command::AddFile, Command::AddFolder, Command::Remove, Command::Options,
        Command::Help,    Command::Exit,      Command::Convert};
    using E = Effect;
    const std::vector<CommandCase> cases = {
        {Phase::Idle,
         true,
         ConvertFace::Convert,
         "Convert",
         {E::AddFiles, E::AddFolder, E::RemoveMenu, E::Settings, E::Manual, E::SaveAndExit,
          E::Start}},
        {Phase::Armed,
         false,
         ConvertFace::Stop,
         "Stop",
         {E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::CancelStart}},
        {Phase::Running,
         false,
         ConvertFace::Stop,
         "Stop",
         {E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Stop}},
        {Phase::Ending,
         false,
         ConvertFace::Stop,
         "Stop",
         {E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing}},
        {Phase::Back,
         true,
         ConvertFace::Convert,
         "Convert",
         {E::AddFiles, E::AddFolder, E::RemoveMenu, E::Settings, E::Manual, E::SaveAndExit,
          E::Start}},
    };
    // A fresh world per case, because enter only moves forward from Idle.
    for (const CommandCase& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.phase));
        ModelWorld world;
        const PhaseState state = enter(world, expected.phase);
        const ControlStates controls = world.model.controls();
        EXPECT_EQ(controls.toolbarEnabled, expected.toolbarEnabled);
        EXPECT_EQ(controls.convertFace, expected.face);
        EXPECT_EQ(controls.convertCaption, expected.convertName);
        // In Idle, enter makes no call that would lead the model to show its controls, so only the
        // model's own answer is checked there.
        if (expected.phase != Phase::Idle) {
            // What the window shows is what the model holds.
            EXPECT_EQ(world.surface.controls, controls);
        }
        for (size_t i = 0; i < commands.size(); ++i) {
            SCOPED_TRACE(commandCaption(commands[i]));
            // The effect comes from the command table given the run state, without clicking, so
            // the world stays as enter left it.
            EXPECT_EQ(world.model.commands().effectOf(commands[i], state.runRunning),
                      expected.effects[i]);
        }
    }
}

// Stopping while only armed must undo everything armStart did: the timer, the armed flag and the
// controls. It must also reset the bar.
TEST(MainWindowModel, StopBeforeTheRunBeganCallsOffTheStartAndGivesTheControlsBack) {
    ModelWorld world;
    enter(world, Phase::Armed);
    ASSERT_TRUE(world.surface.startTimerRuns);

    // The second argument of click is the same flag that, as true, makes Help return Nothing later
    // in this document.
    EXPECT_EQ(world.model.click(Command::Convert, false), Effect::CancelStart);

    EXPECT_FALSE(world.surface.startTimerRuns);
    EXPECT_FALSE(world.model.commands().armed());
    EXPECT_TRUE(world.surface.controls.toolbarEnabled);
    EXPECT_EQ(world.surface.controls.convertCaption, "Convert");
    // The reading is {bar share, caption, time left}: the bar goes back to 0 with "Stopped." and
    // no time left.
    EXPECT_EQ(world.surface.reading, (BarReading{0, "Stopped.", ""}));
    EXPECT_EQ(world.surface.barWidth, 0);
    // A second click starts again.
    EXPECT_EQ(world.model.click(Command::Convert, false), Effect::Start);
}

// When the shell opens the manual, no message is shown. When it cannot, the message names the
// manual's path under the title "Help".
TEST(MainWindowModel, HelpOpensTheManualOrSaysWhereItIs) {
    ModelWorld world;
    EXPECT_EQ(world.model.click(Command::Help, false), Effect::Manual);
    EXPECT_EQ(world.host.opened, std::vector<std::string>{world.paths.manualFile()});
    EXPECT_TRUE(world.host.messages.empty());

    // false stands for a desktop with nothing to open the manual, so the model must fall back to a
    // message.
    world.host.shellOpens = false;
    world.model.click(Command::Help, false);
    ASSERT_EQ(world.host.messages.size(), 1u);
    EXPECT_THAT(world.host.messages[0].text, HasSubstr(world.paths.manualFile()));
    EXPECT_EQ(world.host.messages[0].title, "Help");

    // A disabled Help does nothing at all.
    enter(world, Phase::Running);
    EXPECT_EQ(world.model.click(Command::Help, true), Effect::Nothing);
    EXPECT_EQ(world.host.messages.size(), 1u);
}

// Armed is not a refusal and shows nothing, while EmptyList and InvalidPieceLength each give one
// message with its own title.
TEST(MainWindowModel, StartAnswersThatAreRefusalsAreTold) {
    ModelWorld world;
    world.model.startAnswered(engine::StartResult::Armed);
    EXPECT_TRUE(world.host.messages.empty());
    world.model.startAnswered(engine::StartResult::EmptyList);
    // The expected text below is built from these same boxes, which the surface hands to the model
    // through choices.
    world.surface.boxes.splitText = "0";
    world.model.startAnswered(engine::StartResult::InvalidPieceLength);
    ASSERT_EQ(world.host.messages.size(), 2u);
    EXPECT_EQ(world.host.messages[0].text, engine::kEmptyListMessage);
    EXPECT_EQ(world.host.messages[0].title, "Add");
    EXPECT_EQ(world.host.messages[1].text, engine::pieceLengthRefusalText(world.surface.boxes));
    EXPECT_EQ(world.host.messages[1].title, "Split");
}

// The run's progress events become the bar's length and reading and the caption; the time left
// joins the caption once it is steady, and only where it fits.
TEST(MainWindowModel, ProgressEventsShowTheBarTheCaptionAndTheTimeLeftWhereItFits) {
    // caption is what the bar shows, while timeLeft is carried in the reading whether or not it
    // fits in the caption.
    struct Case {
        std::size_t captionRoom;
        std::string caption; // at 50% after ten steady seconds
        std::string timeLeft;
    };
    const std::vector<Case> cases = {
        {100, "50% \u2014 0:10 left", "0:10 left"},
        {5, "50%", "0:10 left"},
    };
    for (const Case& expected : cases) {
        ModelWorld world;
        world.surface.captionRoom = expected.captionRoom;
        enter(world, Phase::Running);
        EXPECT_EQ(world.surface.summary, "");

        world.model.progress(0.0, "0%");
        EXPECT_EQ(world.surface.reading, (BarReading{0, "0%", ""}));
        // Five percent a second, evenly: ten seconds in, ten are left.
        for (int second = 1; second <= 10; ++second) {
            // Each step adds one second and 0.05 of the work. After ten steps the share is 0.5
            // after 10 seconds, so at the same rate 10 seconds remain, shown as "0:10 left".
            world.now += 1.0;
            world.model.progress(second * 0.05, std::to_string(second * 5) + "%");
        }
        // The first field is the share as a whole percentage: 0.5 shows as 50.
        EXPECT_EQ(world.surface.reading, (BarReading{50, expected.caption, expected.timeLeft}));
        EXPECT_EQ(world.surface.barWidth, engine::barWidthFor(0.5));
        EXPECT_EQ(world.model.barWidth(), engine::barWidthFor(0.5));

        // A caption without a percentage keeps the bar's share and drops the time left.
        world.model.setProgressCaption("Preparing Files...");
        EXPECT_EQ(world.surface.reading, (BarReading{50, "Preparing Files...", ""}));
    }
}

// Each moveBar step must show exactly MovingBar::next of the previous width, starting from the
// model's current width. Two hundred steps check that the bar never grows past kFullBarWidth.
TEST(MainWindowModel, TheMovingBarRunsWhileAFileIsPreparedAndStaysInsideTheBar) {
    ModelWorld world;
    world.model.setMovingBar(engine::BarAnimation::On);
    EXPECT_TRUE(world.surface.movingBarRuns);
    int previous = world.model.barWidth();
    for (int step = 0; step < 200; ++step) {
        world.model.moveBar();
        EXPECT_EQ(world.surface.barWidth, engine::MovingBar::next(previous));
        EXPECT_LE(world.surface.barWidth, engine::kFullBarWidth);
        previous = world.surface.barWidth;
    }
    world.model.setMovingBar(engine::BarAnimation::Off);
    EXPECT_FALSE(world.surface.movingBarRuns);
}

// The run's file events mark the rows: progress while converted side by side, "Failed" with its
// reason after a failure, cleared as the file is tried again or the run ends.
TEST(MainWindowModel, FileEventsMarkTheRows) {
    ModelWorld world;
    const filelist::FileEntry a{"/q/a.mp3", "/q/a.mp3", "MP3"};
    const filelist::FileEntry b{"/q/b.wav", "/q/b.wav", "WAV"};
    std::vector<std::string> redrawn;
    // The listener collects every path whose row is redrawn; the test only checks at the end that
    // some redraw happened.
    world.surface.marks.setListener(
        [&](const std::string& path, RowMarks::Redraw) { redrawn.push_back(path); });
    enter(world, Phase::Running);

    world.model.fileStarted(a);
    world.model.fileStarted(b);
    // 0.456 shows as "45%", so the share is cut down to a whole percent, not rounded (rounding
    // would give 46%).
    world.model.fileProgress(a.queuePath, 0.456);
    world.model.fileProgress(b.queuePath, 0.1);
    EXPECT_EQ(world.surface.marks.rowTexts(a).format, "45%");
    EXPECT_EQ(world.surface.marks.rowTexts(b).format, "10%");
    EXPECT_EQ(world.surface.marks.rowTexts(a).fileName, "/q/a.mp3");

    engine::FileOutcome failed;
    failed.kind = engine::FileOutcome::Kind::Failed;
    failed.input = b.queuePath;
    failed.reason = "b.wav: Invalid data found when processing input";
    world.model.fileFinished(failed);
    EXPECT_EQ(world.surface.marks.rowTexts(b).format, "Failed");
    EXPECT_EQ(world.surface.marks.rowTexts(b).description, failed.reason);

    // The end of the run clears what progress was left, not the failure.
    engine::RunReport report;
    // An interrupted run lists a among stopped, so a's row returns to its format "MP3", while b
    // keeps "Failed".
    report.ending = engine::RunReport::Ending::Interrupted;
    report.stopped = {a.queuePath};
    world.model.runFinished(report);
    EXPECT_EQ(world.surface.marks.rowTexts(a).format, "MP3");
    EXPECT_EQ(world.surface.marks.rowTexts(b).format, "Failed");

    // Tried again in the next run, the file loses its mark.
    world.model.fileStarted(b);
    EXPECT_EQ(world.surface.marks.rowTexts(b).format, "WAV");
    EXPECT_EQ(world.surface.marks.rowTexts(b).description, "");
    EXPECT_FALSE(redrawn.empty());
}

// How a run ends decides what the user is told: the folder opened and the sound played after a
// finished run, a message only when there is more to tell than "Done.", and the summary kept
// on the bar.
TEST(MainWindowModel, TheRunsEndTellsWhatThereIsToTell) {
    // sound is the soundReminder option value: kSoundReminderOn gives one sound and 1 gives none
    // in these cases. messages is how many messages runFinished must show.
    struct Case {
        std::string name;
        bool failure;
        bool shellOpens;
        std::int16_t sound;
        std::size_t messages;
        MessageIcon icon;
        std::size_t sounds;
    };
    const std::vector<Case> cases = {
        {"clean", false, true, settings::kSoundReminderOn, 0, MessageIcon::None, 1},
        {"clean, sound off", false, true, 1, 0, MessageIcon::None, 0},
        {"failure", true, true, settings::kSoundReminderOn, 1, MessageIcon::Exclamation, 1},
        {"folder not opened", false, false, settings::kSoundReminderOn, 1, MessageIcon::Information,
         1},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name);
        ModelWorld world;
        world.options.soundReminder = expected.sound;
        world.host.shellOpens = expected.shellOpens;
        // The folder is opened and the sound is played at runEnding, before any message, and
        // "/out" is asked for even when the shell cannot open it. Messages come only from
        // runFinished.
        enter(world, Phase::Ending);
        engine::RunReport report;
        report.ending = engine::RunReport::Ending::Finished;
        report.converted = 1;
        report.pieces = {"/out/a00000.mp3", "/out/a00001.mp3"};
        if (expected.failure) {
            report.failed.push_back({"/q/b.wav", "b.wav: Invalid data"});
        }
        world.model.runEnding(report);
        EXPECT_EQ(world.host.opened, std::vector<std::string>{"/out"});
        EXPECT_EQ(world.host.soundsPlayed.size(), expected.sounds);
        EXPECT_TRUE(world.host.messages.empty());

        world.model.runFinished(report);
        EXPECT_THAT(world.surface.summary,
                    HasSubstr(display::endSummary(report, world.surface.boxes.outputFolder)));
        ASSERT_EQ(world.host.messages.size(), expected.messages);
        if (expected.messages > 0) {
            // A message, when shown, holds the whole summary that stays on the bar.
            EXPECT_EQ(world.host.messages[0].text, world.surface.summary);
            EXPECT_EQ(world.host.messages[0].icon, expected.icon);
            EXPECT_EQ(world.host.messages[0].title, kRunMessageTitle);
        }
        if (expected.failure) {
            EXPECT_THAT(world.surface.summary, HasSubstr("b.wav: Invalid data"));
        }
        if (!expected.shellOpens) {
            EXPECT_THAT(world.surface.summary, HasSubstr(engine::unopenedFolderNote("/out")));
        }
    }
}

// A refused run opens no folder and plays no sound. Its one message is the refusal's own text,
// titled "Split" for a PieceLength cause.
TEST(MainWindowModel, ARunThatCouldNotStartSaysWhyAndOpensNothing) {
    ModelWorld world;
    enter(world, Phase::Ending);
    engine::RunReport report;
    report.ending = engine::RunReport::Ending::Refused;
    report.refusal = engine::RunRefusal{engine::RunRefusal::Cause::PieceLength, "Too short."};
    world.model.runEnding(report);
    world.model.runFinished(report);
    ASSERT_EQ(world.host.messages.size(), 1u);
    EXPECT_EQ(world.host.messages[0].text, "Too short.");
    EXPECT_EQ(world.host.messages[0].title, "Split");
    EXPECT_TRUE(world.host.opened.empty());
    EXPECT_TRUE(world.host.soundsPlayed.empty());
}

// "\r\n" becomes a single visible mark (U+23CE). With an empty kept folder the message names the
// default output folder; otherwise it names the previous folder.
TEST(MainWindowModel, AFolderNameWithALineBreakIsShownWithAVisibleMark) {
    EXPECT_EQ(unstorableFolderMessage("/a\r\nb", ""),
              "The output folder \"/a\u23CEb\" cannot be saved because its name holds a line "
              "break; the default output folder is kept in the settings.");
    EXPECT_THAT(unstorableFolderMessage("/a\nb", "/kept"),
                HasSubstr("the previous folder \"/kept\" is kept"));
}

} // namespace
} // namespace sonvark::window
