// The toolbar, the start image and the Browse button reach their commands; a run keeps the
// commands away until it has ended.
#include "MainWindowTestWorld.h"

#include "../../support/DecimalCommaLocale.h"
#include "app/gui/OptionsDialog.h"
#include "chrome/BrowseForFolder.h"
#include "chrome/gui/ImageButton.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/plan/TemporaryPieces.h"
#include "engine/run/StartCommand.h"
#include "platform/ProcessList.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <filesystem>

namespace sonvark::app::testing {
namespace {

// Runs `handle` on the first modal dialog or popup that appears while `action` runs (or right
// after it, for a popup that does not wait), and reports whether one appeared.
template <typename Found>
bool whileOpen(const std::function<void()>& action, Found find,
               const std::function<void(QWidget&)>& handle) {
    bool seen = false;
    // The timer is started before action runs because a modal dialog's exec() blocks action until
    // the dialog closes. The timer's ticks are delivered from inside that dialog's own event loop,
    // so handle can act on the dialog and close it, which lets action return.
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* widget = find()) {
            seen = true;
            // The timer is stopped before handle runs, so a widget found once is handled once,
            // even if handle leaves it open for another tick.
            poll.stop();
            handle(*widget);
        }
    });
    poll.start();
    action();
    // A popup that action shows without waiting is found here, since events keep being processed
    // after action has returned until a widget is seen or the limit passes.
    processEventsUntil([&] { return seen; }, 5000);
    return seen;
}

TEST(MainWindowCommands, AddOpensTheFileDialogAndAddsThePickedFile) {
    WindowWorld world;
    auto window = world.open();
    const std::string song = world.path("song.mp3");
    writeFile(song, "mp3");
    // The queued answer is what the host hands back for the next file dialog. One path in it means
    // one file is picked.
    world.host.fileDialogAnswers.push_back(std::vector<std::string>{song});

    click(window->toolbarImage(layout::ToolbarCommand::AddFile));

    ASSERT_EQ(world.host.fileDialogs.size(), 1u);
    EXPECT_EQ(world.host.fileDialogs.front().kind, FileDialogRequest::Kind::Open);
    ASSERT_EQ(window->fileList().count(), 1);
    EXPECT_EQ(window->fileList().at(0).queuePath, song);
    // The format cell comes from the file's extension: "song.mp3" is listed as "MP3".
    EXPECT_EQ(window->fileList().at(0).formatCell, "MP3");
    // The placeholder over the empty list is hidden once the list holds a row.
    EXPECT_TRUE(child<QWidget>(*window, "picText").isHidden());
}

TEST(MainWindowCommands, AddFolderBrowsesAndAddsTheFolder) {
    WindowWorld world;
    auto window = world.open();
    const std::string folder = world.path("music");
    makeFolder(folder);
    writeFile(folder + "/a.ogg", "1");
    writeFile(folder + "/b.flac", "2");
    world.host.folderAnswers.push_back(folder);

    click(window->toolbarImage(layout::ToolbarCommand::AddFolder));

    // Add Folder asks the host for a folder once, with the browse caption.
    EXPECT_EQ(world.host.browseCaptions, std::vector<std::string>{chrome::kBrowseCaption});
    // The tree joins the list in slices from the event loop, under the searching caption.
    EXPECT_EQ(window->fileList().placeholderCaption(), filelist::kSearchingCaption);
    // The search has ended when the caption goes back to the drop caption.
    ASSERT_TRUE(processEventsUntil(
        [&] { return window->fileList().placeholderCaption() == filelist::kDropCaption; }));
    // Both files of the folder are listed, a.ogg and b.flac.
    EXPECT_EQ(window->fileList().count(), 2);
    EXPECT_FALSE(window->fileList().placeholderVisible());
    // A second Add Folder is asked for again once the first is over.
    world.host.folderAnswers.push_back(folder);
    click(window->toolbarImage(layout::ToolbarCommand::AddFolder));
    // The same folder added again is listed again, so the two files become four rows and a second
    // browse request is recorded.
    ASSERT_TRUE(processEventsUntil([&] { return window->fileList().count() == 4; }));
    EXPECT_EQ(world.host.browseCaptions.size(), 2u);
}

TEST(MainWindowCommands, SettingShowsTheOptionsDialogModally) {
    WindowWorld world;
    auto window = world.open();
    window->show();
    QString seenClass;
    const bool shown =
        whileOpen([&] { click(window->toolbarImage(layout::ToolbarCommand::Options)); },
                  [] { return QApplication::activeModalWidget(); },
                  [&](QWidget& dialog) {
                      seenClass = QString::fromLatin1(dialog.metaObject()->className());
                      EXPECT_TRUE(dialog.isModal());
                      // Rejecting the dialog ends its exec(), so the toolbar click returns and
                      // whileOpen can finish.
                      static_cast<QDialog&>(dialog).reject();
                  });
    EXPECT_TRUE(shown);
    EXPECT_EQ(seenClass, QStringLiteral("sonvark::app::OptionsDialog"));
    // No modal widget remains once the dialog has been rejected.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(MainWindowCommands, RemovePopsUpTheRemoveMenu) {
    WindowWorld world;
    auto window = world.open();
    window->show();
    QStringList items;
    const bool shown =
        whileOpen([&] { click(window->toolbarImage(layout::ToolbarCommand::Remove)); },
                  [] { return QApplication::activePopupWidget(); },
                  [&](QWidget& popup) {
                      // A popup that is not a QMenu leaves items empty, and the checks below then
                      // fail, printing the joined list.
                      if (auto* menu = qobject_cast<QMenu*>(&popup)) {
                          for (QAction* action : menu->actions()) {
                              items << action->text();
                          }
                      }
                      // The popup is closed so that it does not keep the mouse grab for the rest
                      // of the test.
                      popup.close();
                  });
    EXPECT_TRUE(shown);
    EXPECT_TRUE(items.contains(QStringLiteral("Remove Selected")))
        << items.join(u',').toStdString();
    EXPECT_TRUE(items.contains(QStringLiteral("Remove All")));
}

TEST(MainWindowCommands, RemoveSelectedWordRemovesTheSelectedRow) {
    WindowWorld world;
    auto window = world.open();
    window->fileList().appendAll({{"/a", "/a", "A"}, {"/b", "/b", "B"}, {"/c", "/c", "C"}});
    auto& list = child<QTreeView>(*window, "LV");
    // The current row is row 1, "/b", which the command should take away.
    list.setCurrentIndex(list.model()->index(1, 0));

    // Setting the action box's text runs the command it names. The box is then expected to be
    // empty again, so the same word can be given twice.
    child<QLineEdit>(*window, "txtAction").setText(QStringLiteral("RemoveSelected"));

    ASSERT_EQ(window->fileList().count(), 2);
    // Only "/b" is gone, and "/a" and "/c" keep their order.
    EXPECT_EQ(window->fileList().queue(), (std::vector<std::string>{"/a", "/c"}));
    EXPECT_TRUE(child<QLineEdit>(*window, "txtAction").text().isEmpty());
}

// Without a program to show the manual, the user is told where it is.
TEST(MainWindowCommands, HelpOpensTheManualBesideTheProgramOrSaysWhereItIs) {
    // Each answer of the host's shell open is tried in a fresh world, so messages and opened paths
    // from one pass do not reach the other.
    for (const bool opens : {true, false}) {
        SCOPED_TRACE(opens ? "opened" : "not opened");
        WindowWorld world;
        world.host.shellOpens = opens;
        auto window = world.open();
        click(window->toolbarImage(layout::ToolbarCommand::Help));
        const std::string manual = world.programFolder + "/sonvark.html";
        // The manual beside the program is asked for either way; only the message depends on
        // whether it opened.
        EXPECT_EQ(world.host.opened, std::vector<std::string>{manual});
        if (opens) {
            EXPECT_TRUE(world.host.messages.empty());
            continue;
        }
        ASSERT_EQ(world.host.messages.size(), 1u);
        // The message names the manual's full path, so the user can find it by hand.
        EXPECT_NE(world.host.messages[0].text.find(manual), std::string::npos)
            << world.host.messages[0].text;
        EXPECT_EQ(world.host.messages[0].title, "Help");
        EXPECT_EQ(world.host.messages[0].icon, MessageIcon::Exclamation);
    }
}

TEST(MainWindowCommands, BrowseSetsTheOutputFolder) {
    WindowWorld world;
    auto window = world.open();
    const std::string chosen = world.path("chosen");
    makeFolder(chosen);
    world.host.folderAnswers.push_back(chosen);

    click(child<QPushButton>(*window, "cmdBrowse"));

    EXPECT_EQ(child<QLineEdit>(*window, "txtPath").text().toStdString(), chosen);
    EXPECT_TRUE(world.host.messages.empty());
}

TEST(MainWindowCommands, BrowseToAMissingFolderFallsBackToTheDefaultWithAMessage) {
    WindowWorld world;
    auto window = world.open();
    // "gone" is never made, so the folder answered by the host does not exist.
    world.host.folderAnswers.push_back(world.path("gone"));

    click(child<QPushButton>(*window, "cmdBrowse"));

    // The path box falls back to the world's default output folder, and one message titled "Path"
    // tells the user.
    EXPECT_EQ(child<QLineEdit>(*window, "txtPath").text().toStdString(), world.outputFolder);
    ASSERT_EQ(world.host.messages.size(), 1u);
    EXPECT_EQ(world.host.messages.front().title, "Path");
}

TEST(MainWindowCommands, StartingWithAnEmptyListAsksForAFileAndChangesNothing) {
    WindowWorld world;
    auto window = world.open();

    click(window->convertImage());

    ASSERT_EQ(world.host.messages.size(), 1u);
    EXPECT_EQ(world.host.messages.front().text, "Please add a file");
    EXPECT_EQ(world.host.messages.front().title, "Add");
    EXPECT_EQ(world.host.messages.front().icon, MessageIcon::Exclamation);
    // Nothing is armed by the refused start: the start image and the toolbar stay enabled.
    EXPECT_TRUE(window->convertImage().isEnabled());
    EXPECT_TRUE(window->toolbarImage(layout::ToolbarCommand::AddFile).isEnabled());
}

TEST(MainWindowCommands, DisabledCommandsDoNothing) {
    WindowWorld world;
    auto window = world.open();
    // Disabled is the state the window shows during a run.
    window->windowModel().setCommands(engine::Commands::Disabled);
    // Every toolbar entry is checked and clicked. None of these clicks may open a dialog, browse,
    // open the manual, show a message or end the window, as the checks below record.
    for (const auto& [command, image] : layout::kToolbar) {
        EXPECT_FALSE(window->toolbarImage(command).isEnabled()) << image.caption;
        click(window->toolbarImage(command));
    }
    // The start image is the Stop button while the commands are away; with no run to stop,
    // a click on it does nothing.
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Stop"));
    click(window->convertImage());
    EXPECT_TRUE(world.host.fileDialogs.empty());
    EXPECT_TRUE(world.host.browseCaptions.empty());
    EXPECT_TRUE(world.host.opened.empty());
    EXPECT_TRUE(world.host.messages.empty());
    EXPECT_TRUE(world.endings.empty());

    // Once the commands are enabled again, the same Help click reaches the host.
    window->windowModel().setCommands(engine::Commands::Enabled);
    click(window->toolbarImage(layout::ToolbarCommand::Help));
    EXPECT_EQ(world.host.opened.size(), 1u);
}

// Under a German locale the toolkit puts the C library's decimal point at ",", yet the piece
// length a user types with a point is the one the converter is given.
TEST(MainWindowCommands, PieceLengthWithAPointReachesTheConverterUnderADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    // The test stops here if the decimal-comma locale could not be put in force, since the check
    // below would prove nothing without it.
    ASSERT_NO_FATAL_FAILURE(locale.expectActive());
    WindowWorld world;
    auto window = world.open();
    child<QLineEdit>(*window, "txtSplit").setText(QStringLiteral("3.5"));
    child<QComboBox>(*window, "cmbUnit").setCurrentText(QStringLiteral("Minutes"));

    engine::ConverterSettings settings;
    settings.programFolder = world.programFolder;
    settings.stagingFolder = world.stagingFolder;
    settings.input = world.path("song.mp3");
    // The settings are built from the window's current choices, the same way a run builds them, so
    // the piece length reaches the command as the window's model hands it on.
    const settings::ConversionChoices choices = window->windowModel().currentChoices();
    settings.audio = settings::typedChoices(choices);
    settings.outputFolder = choices.outputFolder;
    const auto pieceLength = engine::usablePieceLength(choices);
    ASSERT_TRUE(pieceLength.has_value());
    EXPECT_EQ(pieceLength->seconds(), 240);
    const auto arguments = engine::conversionCommand(settings, *pieceLength).arguments;
    // The piece length is the argument that follows "-segment_time".
    const auto at = std::find(arguments.begin(), arguments.end(), "-segment_time");
    ASSERT_NE(at, arguments.end());
    // This guards the dereference of the element after "-segment_time" when that flag is the last
    // argument.
    ASSERT_NE(at + 1, arguments.end());
    EXPECT_EQ(*(at + 1), "240");
}

TEST(MainWindowCommands, ARunKeepsTheCommandsDisabledUntilItEndsAndTheWindowAnswers) {
    WindowWorld world;
    const HeldConverter converter(world);
    // The window runs the held converter in place of the usual program, so the run stays in its
    // first file until the test lets it go.
    world.converter = {converter.path()};
    auto window = world.open();
    const std::string input = world.path("input.mp3");
    writeFile(input, "not really audio");
    window->fileList().append({input, input, "MP3"});

    // A timer of the test's own: each time it fires during the run, the window has answered
    // while the converter was held. After a few answers the converter is let go.
    std::vector<bool> enabledDuringRun;
    QTimer answers;
    answers.setInterval(5);
    QObject::connect(&answers, &QTimer::timeout, [&] {
        // Samples are taken only while the run is in progress, so ticks before the start or after
        // the end do not count.
        if (window->conversionRun().running()) {
            // Any of these being true means a command was reachable during the run. The convert
            // image must keep the name "Stop" throughout.
            enabledDuringRun.push_back(
                window->toolbarImage(layout::ToolbarCommand::AddFile).isEnabled() ||
                window->toolbarImage(layout::ToolbarCommand::Exit).isEnabled() ||
                window->convertImage().accessibleName() != QStringLiteral("Stop"));
            // Testing for exactly five lets the converter go once, after five answers of the
            // window.
            if (enabledDuringRun.size() == 5) {
                converter.letGo();
            }
        }
    });
    answers.start();

    click(window->convertImage());
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Stop"))
        << "the Stop button as soon as the run is armed";
    EXPECT_FALSE(window->toolbarImage(layout::ToolbarCommand::Options).isEnabled());

    ASSERT_TRUE(processEventsUntil([&] {
        // The ending stays NotRun until the run has reported.
        return window->conversionRun().lastReport().ending != engine::RunReport::Ending::NotRun;
    }));
    answers.stop();

    const auto& report = window->conversionRun().lastReport();
    EXPECT_EQ(report.ending, engine::RunReport::Ending::Finished)
        << (world.host.messages.empty() ? "" : world.host.messages.front().text);
    // The run still finishes normally, but its one file is counted as failed because no piece was
    // written.
    EXPECT_EQ(report.failed.size(), 1u) << "the held converter writes no piece";
    ASSERT_GE(enabledDuringRun.size(), 5u) << "the window answered while the converter ran";
    for (bool enabled : enabledDuringRun) {
        EXPECT_FALSE(enabled);
    }
    // After the end, the start image reads "Convert" again and every toolbar command is enabled.
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Convert"));
    for (const auto& [command, image] : layout::kToolbar) {
        EXPECT_TRUE(window->toolbarImage(command).isEnabled()) << image.caption;
    }
}

// A converter that writes one piece and then runs until it is ended: the run of the window is
// stopped in the middle of a file.
class PieceThenHold {
public:
    explicit PieceThenHold(const WindowWorld& world)
        : path_(world.path("hold" + std::to_string(::getpid() % 1000000))) {
        test::placeActingConverter(path_,
                                   {"print:  Duration: 00:00:05.00, start: 0.000000\\n", "if:probe",
                                    "exit:1", "if:any", "piece:piece\\n", "hold"});
    }
    // The held program is ended when the test is over, so it does not outlive the test.
    ~PieceThenHold() { platform::killProgram(path_); }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

TEST(MainWindowCommands, TheStopButtonEndsTheRunAndKeepsTheUnfinishedFileOnTheList) {
    WindowWorld world;
    const PieceThenHold converter(world);
    world.converter = {converter.path()};
    auto window = world.open();
    window->show();
    const std::string input = world.path("song.wav");
    writeFile(input, "audio");
    window->fileList().append({input, input, "WAV"});
    const std::filesystem::path output = window->windowModel().currentChoices().outputFolder;
    // The first piece is named after the input's stem with a five-digit counter: "song" becomes
    // "song00000.mp3".
    const std::string piece = (output / "song00000.mp3").string();
    // The piece is written under its temporary name until its command ends well.
    const std::string unfinished =
        (output / (engine::temporaryPiecePrefix() + "song00000.mp3")).string();

    click(window->convertImage());
    // Once the temporary piece exists, the converter is in the middle of the file, and the Stop
    // click below lands during a run.
    ASSERT_TRUE(processEventsUntil([&] { return std::filesystem::exists(unfinished); }));
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Stop"));
    EXPECT_FALSE(window->convertImage().picture().isNull()) << "the Stop picture is shown";

    // While the run is going, the same image acts as Stop.
    click(window->convertImage());
    ASSERT_TRUE(processEventsUntil([&] { return !window->conversionRun().running(); }));

    // A stopped run ends as Interrupted rather than Finished.
    EXPECT_EQ(window->conversionRun().lastReport().ending, engine::RunReport::Ending::Interrupted);
    EXPECT_FALSE(std::filesystem::exists(piece)) << "the unfinished file's piece has no name";
    // The temporary piece is deleted and never renamed, so neither name of the piece is left.
    EXPECT_FALSE(std::filesystem::exists(unfinished)) << "the unfinished file's piece is deleted";
    // Stopping ends the converter process itself.
    EXPECT_FALSE(platform::isProgramRunning(converter.path()));
    ASSERT_EQ(window->fileList().count(), 1);
    // The unfinished file stays on the list so that a later run can convert it again.
    EXPECT_EQ(window->fileList().at(0).queuePath, input);
    EXPECT_EQ(child<QLabel>(*window, "lblPB").text(), QStringLiteral("Stopped."));
    // The progress bar is emptied.
    EXPECT_EQ(window->barWidth(), 0);
    // A stop is told by the caption alone; the summary is there for a screen reader.
    EXPECT_TRUE(world.host.messages.empty());
    EXPECT_EQ(
        child<QWidget>(*window, "imgPB").accessibleDescription(),
        QStringLiteral(
            "Stopped: no file converted; 1 file was stopped before the end (no pieces kept)."));
    EXPECT_TRUE(world.host.opened.empty());
    // The stop neither opens anything nor plays a sound.
    EXPECT_TRUE(world.host.soundsPlayed.empty());
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Convert"));
    // The start image shows no picture of its own again once the Stop picture is taken away.
    EXPECT_TRUE(window->convertImage().picture().isNull()) << "the start image is back";
    EXPECT_TRUE(window->toolbarImage(layout::ToolbarCommand::AddFile).isEnabled());
}

} // namespace
} // namespace sonvark::app::testing
