// The end of a run in the window: its messages, their order against the closing caption and
// the controls, the failed files left on the list, and where the pieces went when their folder
// could not be opened.
#include "MainWindowTestWorld.h"

#include "../../support/ConverterLink.h"

#include "chrome/gui/ImageButton.h"
#include "engine/run/RunReport.h"
#include "filelist/gui/FileListTableModel.h"

#include <QLabel>
#include <QLineEdit>

#include <filesystem>

namespace sonvark::app::testing {
namespace {

using engine::RunReport;

// A converter driven by the first word of its input: "corrupt" is refused with the converter's
// reason, anything else gives one piece. Its name is the world's own, so that the run neither
// waits for nor ends anybody else's converters.
class KindConverter {
public:
    explicit KindConverter(const WindowWorld& world)
        : path_(world.path("kinds" + std::to_string(::getpid() % 1000000))) {
        test::placeActingConverter(
            path_, {"if:input=corrupt",
                    "print:{input}: Invalid data found when processing "
                    "input\\n",
                    "exit:1", "if:any", "print:  Duration: 00:00:05.00, start: 0.000000\\n",
                    "if:probe", "exit:1", "if:any", "piece:piece\\n", "exit:0"});
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// What the window showed when a message appeared.
struct Moment {
    std::string text;
    std::string title;
    MessageIcon icon;
    std::string caption;
    bool commandsBack;
    size_t foldersOpened;
    size_t soundsPlayed;
};

class RunEndTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.converter = {converter.path()};
        window = world.open();
        world.host.whenShown = [this](const test::TestHost::Message& message) {
            moments.push_back({message.text, message.title, message.icon,
                               child<QLabel>(*window, "lblPB").text().toStdString(),
                               window->toolbarImage(layout::ToolbarCommand::AddFile).isEnabled(),
                               world.host.opened.size(), world.host.soundsPlayed.size()});
        };
    }

    std::string addInput(const std::string& name, const std::string& kind) {
        const std::string path = world.path(name);
        writeFile(path, kind + "\n");
        window->fileList().append({path, name, "MP3"});
        return path;
    }

    // Clicks the start image and waits for the run it starts to end: the click turns the start
    // image into the Stop button at once, and only the end of the run turns it back.
    const RunReport& convert() {
        click(window->convertImage());
        EXPECT_TRUE(processEventsUntil([&] {
            return !window->conversionRun().running() &&
                   window->convertImage().accessibleName() == QStringLiteral("Convert");
        }));
        return window->conversionRun().lastReport();
    }

    std::string caption() { return child<QLabel>(*window, "lblPB").text().toStdString(); }
    std::string outputFolder() { return window->windowModel().currentChoices().outputFolder; }

    QVariant cell(int row, int column, int role) {
        const auto& model = window->fileListModel();
        return model.data(model.index(row, column), role);
    }

    WindowWorld world;
    KindConverter converter{world};
    std::unique_ptr<MainWindow> window;
    std::vector<Moment> moments;
};

TEST_F(RunEndTest, AFinishedRunOpensTheFolderThenTellsOfItsFailuresLast) {
    addInput("good.mp3", "ok");
    const std::string bad = addInput("bad.mp3", "corrupt");

    const RunReport& report = convert();

    ASSERT_EQ(report.ending, RunReport::Ending::Finished);
    EXPECT_EQ(world.host.opened, std::vector<std::string>{outputFolder()});
    EXPECT_EQ(world.host.soundsPlayed,
              std::vector<std::string>{world.programFolder + "/sound.wav"});
    ASSERT_EQ(moments.size(), 1u);
    const Moment& told = moments[0];
    EXPECT_EQ(told.text, "Done: 1 file converted into 1 piece in " + outputFolder() +
                             "; 1 file failed.\n\nThis file could not be converted:\n\n" + bad +
                             "\n    " + bad + ": Invalid data found when processing input\n");
    EXPECT_EQ(told.title, "Sonvark");
    EXPECT_EQ(told.icon, MessageIcon::Exclamation);
    // The folder opened and the sound played before the controls came back; the failures are
    // told after the closing caption.
    EXPECT_EQ(told.foldersOpened, 1u);
    EXPECT_EQ(told.soundsPlayed, 1u);
    EXPECT_TRUE(told.commandsBack);
    EXPECT_EQ(told.caption, "Done. 1 of 2 files failed.");
    EXPECT_EQ(caption(), "Done. 1 of 2 files failed.");
}

// A run that starts nothing, or cannot go on, says why while the controls are still away, and
// only then shows "Stopped."; no folder is opened and no sound played.
TEST_F(RunEndTest, ARunThatCannotStartOrGoOnSaysWhyBeforeTheControlsComeBack) {
    struct Case {
        const char* name;
        bool missingConverter;
        // Done between the click and the start timer's tick, when the run begins.
        std::function<void()> beforeTheRunBegins;
        std::string text; // empty: the refusal names the output folder
        const char* title;
        MessageIcon icon;
    };
    writeFile(world.path("blocker"), "a file where a folder is expected");
    const std::string blocked = world.path("blocker") + "/out";
    const Case cases[] = {
        {"an output folder that cannot be made", false,
         [&] { child<QLineEdit>(*window, "txtPath").setText(QString::fromStdString(blocked)); }, "",
         "Sonvark", MessageIcon::Error},
        {"a piece length changed to 0 after the click", false,
         [&] { child<QLineEdit>(*window, "txtSplit").setText(QStringLiteral("0")); },
         "The split length must be a whole number of seconds, at least 1.", "Split",
         MessageIcon::Exclamation},
        {"a converter that cannot be started", true, [] {}, "File or command not found", "Sonvark",
         MessageIcon::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A window of its own for each case: the window is given its converter when it is
        // made, and the caption of an earlier case must not count.
        world.converter = {c.missingConverter ? world.path("missing-converter") : converter.path()};
        window = world.open();
        moments.clear();
        const std::string input = addInput("song.mp3", "ok");
        click(window->convertImage());
        c.beforeTheRunBegins();
        ASSERT_TRUE(processEventsUntil([&] {
            return !window->conversionRun().running() &&
                   window->convertImage().accessibleName() == QStringLiteral("Convert");
        }));

        ASSERT_EQ(moments.size(), 1u);
        if (c.text.empty()) {
            EXPECT_NE(moments[0].text.find(blocked), std::string::npos) << moments[0].text;
            EXPECT_TRUE(moments[0].text.ends_with(" Nothing was converted.")) << moments[0].text;
        } else {
            EXPECT_EQ(moments[0].text, c.text);
        }
        EXPECT_EQ(moments[0].title, c.title);
        EXPECT_EQ(moments[0].icon, c.icon);
        EXPECT_FALSE(moments[0].commandsBack);
        EXPECT_NE(moments[0].caption, "Stopped.");
        EXPECT_EQ(caption(), "Stopped.");
        EXPECT_TRUE(world.host.opened.empty());
        EXPECT_TRUE(world.host.soundsPlayed.empty());
        // The file was not tried to its end: it stays on the list, unmarked.
        EXPECT_EQ(window->fileList().queue(), std::vector<std::string>{input});
        EXPECT_EQ(cell(0, filelist::FileListTableModel::FormatColumn, Qt::DisplayRole).toString(),
                  QStringLiteral("MP3"));
    }
}

// A start refused at the click says why and arms nothing.
TEST_F(RunEndTest, AnUnusablePieceLengthIsRefusedAtTheClick) {
    addInput("song.mp3", "ok");
    child<QLineEdit>(*window, "txtSplit").setText(QStringLiteral("0.4"));
    click(window->convertImage());
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_EQ(moments[0].text, "The split length must be a whole number of seconds, at least 1.");
    EXPECT_EQ(moments[0].title, "Split");
    EXPECT_EQ(moments[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Convert"))
        << "nothing was armed";
    EXPECT_TRUE(window->toolbarImage(layout::ToolbarCommand::AddFile).isEnabled());
}

TEST_F(RunEndTest, AFailedFileStaysMarkedWithItsReasonAndIsTriedAgainByTheNextRun) {
    addInput("good.mp3", "ok");
    const std::string bad = addInput("bad.mp3", "corrupt");
    const std::string reason = bad + ": Invalid data found when processing input";

    convert();

    ASSERT_EQ(window->fileList().queue(), std::vector<std::string>{bad});
    using Model = filelist::FileListTableModel;
    EXPECT_EQ(cell(0, Model::FormatColumn, Qt::DisplayRole).toString(), QStringLiteral("Failed"));
    EXPECT_EQ(cell(0, Model::FileNameColumn, Qt::DisplayRole).toString(),
              QStringLiteral("bad.mp3"));
    for (const int column : {Model::FileNameColumn, Model::FormatColumn}) {
        EXPECT_EQ(cell(0, column, Qt::ToolTipRole).toString().toStdString(), reason);
        EXPECT_EQ(cell(0, column, Qt::AccessibleDescriptionRole).toString().toStdString(), reason);
    }

    // Mended, the file is tried again by the next start, converted, and leaves the list.
    writeFile(bad, "ok\n");
    const RunReport& again = convert();
    EXPECT_EQ(again.converted, 1);
    EXPECT_TRUE(again.failed.empty());
    EXPECT_TRUE(window->fileList().empty());
    EXPECT_EQ(caption(), "Done.");
}

// The end of a run says how many files became how many pieces and where; without a file manager
// it adds that the folder could not be opened, after the failures when there are any. The
// caption stays as it is.
TEST_F(RunEndTest, AnOutputFolderThatCannotBeOpenedIsNamedAtTheEnd) {
    world.host.shellOpens = false;
    addInput("good.mp3", "ok");
    convert();
    const std::string note =
        "The pieces are in " + outputFolder() + " (the folder could not be opened).";
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_EQ(moments[0].text,
              "Done: 1 file converted into 1 piece in " + outputFolder() + ".\n\n" + note);
    EXPECT_EQ(moments[0].title, "Sonvark");
    EXPECT_EQ(moments[0].icon, MessageIcon::Information);
    EXPECT_EQ(caption(), "Done.");

    moments.clear();
    const std::string bad = addInput("bad.mp3", "corrupt");
    addInput("more.mp3", "ok");
    convert();
    ASSERT_EQ(moments.size(), 1u);
    EXPECT_TRUE(moments[0].text.starts_with("Done: 1 file converted into 1 piece in " +
                                            outputFolder() +
                                            "; 1 file failed.\n\nThis file could not be "
                                            "converted:\n\n" +
                                            bad))
        << moments[0].text;
    EXPECT_TRUE(moments[0].text.ends_with("\n\n" + note)) << moments[0].text;
    EXPECT_EQ(moments[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(caption(), "Done. 1 of 2 files failed.");

    // Where the folder does open, nothing more is said in a box; the summary stays on the
    // progress bar and its caption for whoever asks.
    moments.clear();
    world.host.shellOpens = true;
    window->fileList().clear();
    // The earlier run's piece of more.mp3 goes first: an older set would make the start ask.
    ASSERT_TRUE(std::filesystem::remove(outputFolder() + "/more00000.mp3"));
    addInput("last.mp3", "ok");
    addInput("more.mp3", "ok");
    convert();
    EXPECT_TRUE(moments.empty());
    const QString summary =
        QString::fromStdString("Done: 2 files converted into 2 pieces in " + outputFolder() + ".");
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("imgPB"))->accessibleDescription(),
              summary);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("lblPB"))->toolTip(), summary);
}

} // namespace
} // namespace sonvark::app::testing
