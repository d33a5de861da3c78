// Leaving the program: the exit command writes setup.ini, the close box does not, and both
// clean up the working files and announce the end.
#include "MainWindowTestWorld.h"

#include "chrome/gui/ImageButton.h"

#include <QComboBox>
#include <QEventLoop>
#include <QLineEdit>
#include <QTimer>

namespace sonvark::app::testing {
namespace {

TEST(MainWindowExit, ExitCommandWritesTheUnchangedDefaultsExactly) {
    WindowWorld world;
    auto window = world.open();
    window->show();

    click(window->toolbarImage(layout::ToolbarCommand::Exit));

    EXPECT_EQ(readFile(world.configFolder + "/setup.ini"),
              "\"7\"\r\n\"1\"\r\n\"1\"\r\n\"" + world.outputFolder + "\"\r\n\"0\"\r\n");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(world.endings, std::vector<EndedDuring>{EndedDuring::Idle});
    EXPECT_TRUE(world.host.messages.empty());
}

TEST(MainWindowExit, ExitCommandWritesTheChangedBoxesAndTheNextStartShowsThem) {
    WindowWorld world;
    {
        auto window = world.open();
        child<QComboBox>(*window, "cmbOF").setCurrentIndex(3);
        child<QComboBox>(*window, "cmbBR").setCurrentIndex(11);
        child<QComboBox>(*window, "cmbR").setCurrentIndex(7);
        child<QComboBox>(*window, "cmbChannel").setCurrentIndex(0);
        child<QLineEdit>(*window, "txtPath").setText(QStringLiteral("/a folder, with comma"));
        window->saveSettingsAndExit();
    }
    EXPECT_EQ(readFile(world.configFolder + "/setup.ini"),
              "\"11\"\r\n\"7\"\r\n\"0\"\r\n\"/a folder, with comma\"\r\n\"3\"\r\n");

    auto again = world.open();
    EXPECT_EQ(child<QComboBox>(*again, "cmbOF").currentText(), QStringLiteral("WAV"));
    EXPECT_EQ(child<QComboBox>(*again, "cmbBR").currentText(), QStringLiteral("320"));
    EXPECT_EQ(child<QComboBox>(*again, "cmbR").currentText(), QStringLiteral("8000"));
    EXPECT_EQ(child<QComboBox>(*again, "cmbChannel").currentText(), QStringLiteral("Mono"));
    EXPECT_EQ(child<QLineEdit>(*again, "txtPath").text(), QStringLiteral("/a folder, with comma"));
}

TEST(MainWindowExit, AFolderWithQuotesIsTheFolderTheNextStartShows) {
    WindowWorld world;
    const QString folder = QStringLiteral("/music/say \"hi\" now\"");
    {
        auto window = world.open();
        child<QLineEdit>(*window, "txtPath").setText(folder);
        window->saveSettingsAndExit();
        EXPECT_TRUE(world.host.messages.empty());
    }
    EXPECT_EQ(readFile(world.configFolder + "/setup.ini"),
              "\"7\"\r\n\"1\"\r\n\"1\"\r\n\"/music/say \"hi\" now\"\"\r\n\"0\"\r\n");
    auto again = world.open();
    EXPECT_EQ(child<QLineEdit>(*again, "txtPath").text(), folder);
}

// A line of setup.ini cannot hold a line break, and what was read back would be another folder.
// The previous folder is kept, the rest is saved, and the user is told.
TEST(MainWindowExit, AFolderWithALineBreakKeepsThePreviousFolderAndSaysSo) {
    WindowWorld world;
    makeFolder(world.path("config"));
    makeFolder(world.configFolder);
    writeFile(world.configFolder + "/setup.ini",
              "\"8\"\r\n\"1\"\r\n\"1\"\r\n\"/old \"quoted\" folder\"\r\n\"2\"\r\n");
    for (const QString& chosen : {QStringLiteral("/two\nlines"), QStringLiteral("/two\rlines"),
                                  QStringLiteral("/two\r\nlines")}) {
        SCOPED_TRACE(chosen.toStdString());
        world.host.messages.clear();
        {
            auto window = world.open();
            window->show();
            child<QComboBox>(*window, "cmbOF").setCurrentIndex(3);
            auto& path = child<QLineEdit>(*window, "txtPath");
            path.setText(chosen);
            ASSERT_EQ(path.text(), chosen) << "the box holds the line break";

            window->saveSettingsAndExit();

            EXPECT_FALSE(window->isVisible());
            ASSERT_EQ(world.host.messages.size(), 1u);
            const auto& message = world.host.messages[0];
            EXPECT_NE(message.text.find("cannot be saved because its name holds a line break"),
                      std::string::npos)
                << message.text;
            EXPECT_NE(message.text.find("\"/old \"quoted\" folder\" is kept"), std::string::npos)
                << message.text;
            EXPECT_EQ(message.text.find_first_of("\r\n"), std::string::npos) << message.text;
            EXPECT_EQ(message.icon, MessageIcon::Exclamation);
        }
        EXPECT_EQ(readFile(world.configFolder + "/setup.ini"),
                  "\"8\"\r\n\"1\"\r\n\"1\"\r\n\"/old \"quoted\" folder\"\r\n\"3\"\r\n");
        auto again = world.open();
        EXPECT_EQ(child<QLineEdit>(*again, "txtPath").text(),
                  QStringLiteral("/old \"quoted\" folder"));
    }
}

TEST(MainWindowExit, CloseBoxLeavesSetupIniAsItWas) {
    WindowWorld world;
    const std::string before = "\"8\"\r\n\"1\"\r\n\"1\"\r\n\"/old\"\r\n\"2\"\r\n";
    makeFolder(world.path("config"));
    makeFolder(world.configFolder);
    writeFile(world.configFolder + "/setup.ini", before);
    {
        auto window = world.open();
        window->show();
        child<QComboBox>(*window, "cmbOF").setCurrentIndex(5);
        EXPECT_TRUE(window->close());
        EXPECT_EQ(world.endings, std::vector<EndedDuring>{EndedDuring::Idle});
    }
    EXPECT_EQ(readFile(world.configFolder + "/setup.ini"), before);

    auto again = world.open();
    EXPECT_EQ(child<QComboBox>(*again, "cmbOF").currentText(), QStringLiteral("OGG"))
        << "the next start shows the old format";
}

TEST(MainWindowExit, CloseBoxWritesNoSetupIniWhereThereWasNone) {
    WindowWorld world;
    auto window = world.open();
    window->close();
    EXPECT_FALSE(exists(world.configFolder + "/setup.ini"));
    EXPECT_EQ(world.endings.size(), 1u);
}

TEST(MainWindowExit, UnwritableSettingsFolderStillEndsWithoutAMessage) {
    WindowWorld world;
    // A folder below a regular file can be neither made nor written, even by the superuser.
    const std::string blocker = world.path("not-a-folder");
    writeFile(blocker, "x");
    world.configFolder = blocker + "/sonvark";
    auto window = world.open();
    window->show();

    window->saveSettingsAndExit();

    EXPECT_FALSE(exists(world.configFolder + "/setup.ini"));
    EXPECT_EQ(readFile(blocker), "x");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(world.endings, std::vector<EndedDuring>{EndedDuring::Idle});
    EXPECT_TRUE(world.host.messages.empty());
}

// An installed copy lies in a folder the user cannot write to, and an older version kept its
// settings there. They are read from there until the user's settings folder holds its own,
// which is where every setting goes, the piece length and its unit too; the program's folder
// is never written.
TEST(MainWindowExit, SettingsGoToTheSettingsFolderAndTheProgramFolderIsOnlyRead) {
    WindowWorld world;
    const std::string oldSetup = "\"3\"\r\n\"2\"\r\n\"0\"\r\n\"/old/out\"\r\n\"6\"\r\n";
    const std::string oldOptions = "1\r\n0\r\n0\r\n0\r\n1\r\n1\r\n";
    writeFile(world.programFolder + "/setup.ini", oldSetup);
    writeFile(world.programFolder + "/options.ini", oldOptions);
    ASSERT_EQ(::chmod(world.programFolder.c_str(), 0555), 0);
    {
        auto window = world.open();
        EXPECT_EQ(child<QComboBox>(*window, "cmbOF").currentText(), QStringLiteral("AAC"));
        EXPECT_EQ(child<QLineEdit>(*window, "txtPath").text(), QStringLiteral("/old/out"));
        EXPECT_EQ(window->optionValues().soundReminder, 1);
        child<QComboBox>(*window, "cmbOF").setCurrentIndex(2);
        child<QLineEdit>(*window, "txtSplit").setText(QStringLiteral("4.5"));
        child<QComboBox>(*window, "cmbUnit").setCurrentIndex(1);
        window->saveSettingsAndExit();
    }
    ::chmod(world.programFolder.c_str(), 0755);

    EXPECT_EQ(readFile(world.configFolder + "/setup.ini"),
              "\"3\"\r\n\"2\"\r\n\"0\"\r\n\"/old/out\"\r\n\"2\"\r\n");
    EXPECT_EQ(readFile(world.configFolder + "/piece.ini"), "\"4.5\"\r\n\"1\"\r\n");
    EXPECT_EQ(readFile(world.programFolder + "/setup.ini"), oldSetup);
    EXPECT_EQ(readFile(world.programFolder + "/options.ini"), oldOptions);
    EXPECT_FALSE(exists(world.programFolder + "/piece.ini"));
    struct stat folder {};
    ASSERT_EQ(::stat(world.configFolder.c_str(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "settings are the user's own";

    // The settings folder's own setup.ini now wins over the program's.
    auto again = world.open();
    EXPECT_EQ(child<QComboBox>(*again, "cmbOF").currentText(), QStringLiteral("OGG"));
    EXPECT_EQ(child<QLineEdit>(*again, "txtSplit").text(), QStringLiteral("4.5"));
    EXPECT_EQ(child<QComboBox>(*again, "cmbUnit").currentText(), QStringLiteral("Minutes"));
    EXPECT_EQ(again->optionValues().soundReminder, 1)
        << "options.ini still read beside the program";
}

TEST(MainWindowExit, ClosingDeletesTheWorkingFilesOnly) {
    WindowWorld world;
    auto window = world.open(); // start-up removes the staging folder
    makeFolder(world.stagingFolder, 0700);
    writeFile(world.stagingFolder + "/tmp.wav", "decoded");
    writeFile(world.stagingFolder + "/tmpfile1.mp3", "piece");
    writeFile(world.stagingFolder + "/song.mp3.tmp", "staged");

    window->close();

    EXPECT_FALSE(exists(world.stagingFolder + "/tmp.wav"));
    EXPECT_FALSE(exists(world.stagingFolder + "/tmpfile1.mp3"));
    EXPECT_TRUE(exists(world.stagingFolder + "/song.mp3.tmp"))
        << "staged copies wait for the next start-up";
}

TEST(MainWindowExit, TheEndIsAnnouncedOnceHoweverOftenTheWindowIsClosed) {
    WindowWorld world;
    auto window = world.open();
    window->show();
    window->close();
    window->show();
    window->close();
    EXPECT_EQ(world.endings.size(), 1u);
}

// The run goes on from the window's timer, so a window closed during a run ends the program
// through its event loop, as at any other time: the loop returns to its caller normally.
TEST(MainWindowExit, ClosingDuringARunLeavesTheEventLoopNormally) {
    WindowWorld world;
    const HeldConverter converter(world);
    world.converter = {converter.path()};
    auto window = world.open();
    window->show();
    const std::string input = world.path("input.mp3");
    writeFile(input, "not really audio");
    window->fileList().append({input, input, "MP3"});

    click(window->convertImage());
    ASSERT_TRUE(processEventsUntil([&] { return window->conversionRun().running(); }));

    // As main does: the end of the window ends the event loop.
    QEventLoop loop;
    QObject::connect(window.get(), &MainWindow::ended, &loop, [&loop] { loop.exit(7); });
    QTimer::singleShot(0, window.get(), [&] { window->close(); });
    EXPECT_EQ(loop.exec(), 7);

    EXPECT_EQ(world.endings, std::vector<EndedDuring>{EndedDuring::Run});
    EXPECT_FALSE(window->isVisible());
    // The run is not stepped any more: the held converter is left as it was.
    EXPECT_TRUE(window->conversionRun().running());
    EXPECT_EQ(window->conversionRun().lastReport().ending, engine::RunReport::Ending::NotRun);
    window.reset();
}

} // namespace
} // namespace sonvark::app::testing
