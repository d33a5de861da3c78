#include "settings/SettingsFolders.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "settings/StartupSettings.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace sonvark::settings {
namespace {

using test::makeFolder;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

TEST(SettingsFolders, TheConfigurationFolderFollowsXdgConfigHome) {
    struct Case {
        const char* xdgConfigHome;
        const char* folder;
    };
    const Case cases[] = {
        {"/tmp/cfg", "/tmp/cfg/sonvark"},
        {"/tmp/cfg/", "/tmp/cfg/sonvark"},
        {nullptr, "/home/u/.config/sonvark"},
        {"", "/home/u/.config/sonvark"},
        // A relative path is to be ignored, or the folder would depend on where one starts.
        {"cfg", "/home/u/.config/sonvark"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::configFolderFor(c.xdgConfigHome, "/home/u"), c.folder)
            << (c.xdgConfigHome ? c.xdgConfigHome : "unset");
    }
}

class SettingsFoldersTest : public ::testing::Test {
protected:
    SettingsFoldersTest() { makeFolder(program); }

    TemporaryFolder root;
    std::string program = root / "program";
    // Two levels that do not exist yet, as on a first start with no ~/.config at all.
    std::string config = root / "home/.config/sonvark";
    SettingsFolders folders{config, program};
};

// Settings an older version kept beside the program are read until the configuration folder
// holds its own; all writing goes to the configuration folder, which is made for the user
// alone, and leaves the program folder as it was even where it could be written.
TEST_F(SettingsFoldersTest, WrittenToTheConfigurationFolderAndReadBesideTheProgramOnlyAsFallback) {
    const std::string oldSetup = "\"3\"\r\n\"2\"\r\n\"0\"\r\n\"/old\"\r\n\"6\"\r\n";
    writeFile(program + "/setup.ini", oldSetup);
    writeFile(program + "/options.ini", "1\r\n0\r\n0\r\n0\r\n");
    ::chmod(program.c_str(), 0555);

    StartupSettings before = loadStartupSettings(folders, "/home/u/output");
    EXPECT_EQ(before.choices.formatIndex, 6);
    EXPECT_EQ(before.choices.outputFolder, "/old");
    EXPECT_EQ(before.choices.splitText, "30");
    EXPECT_EQ(before.options.soundReminder, 1);

    ConversionChoices changed = before.choices;
    changed.formatIndex = 2;
    changed.splitText = "1.5";
    changed.unitIndex = 2;
    EXPECT_EQ(saveWindowSettings(folders, changed), WriteResult::Written);
    ::chmod(program.c_str(), 0755);

    EXPECT_EQ(readFile(config + "/setup.ini"), "\"3\"\r\n\"2\"\r\n\"0\"\r\n\"/old\"\r\n\"2\"\r\n");
    EXPECT_EQ(readFile(config + "/piece.ini"), "\"1.5\"\r\n\"2\"\r\n");
    EXPECT_EQ(readFile(program + "/setup.ini"), oldSetup);
    EXPECT_FALSE(platform::pathExists(program + "/piece.ini"));
    struct stat made {};
    ASSERT_EQ(::stat(config.c_str(), &made), 0);
    EXPECT_EQ(made.st_mode & 0777, 0700u);

    const StartupSettings after = loadStartupSettings(folders, "/home/u/output");
    EXPECT_EQ(after.choices.formatIndex, 2);
    EXPECT_EQ(after.choices.splitText, "1.5");
    EXPECT_EQ(after.choices.unitIndex, 2);
    EXPECT_EQ(after.options.soundReminder, 1) << "options.ini is still read beside the program";
    EXPECT_EQ(folders.readPath(kOptionsFileName), program + "/options.ini");
    EXPECT_EQ(folders.readPath(kSetupFileName), config + "/setup.ini");
}

TEST_F(SettingsFoldersTest, AConfigurationFolderThatCannotBeMadeWritesNothing) {
    // Below a regular file no folder can be made, even by the superuser.
    writeFile(root / "home", "a file");
    EXPECT_EQ(saveWindowSettings(folders, ConversionChoices{}), WriteResult::NotWritten);
    EXPECT_EQ(readFile(root / "home"), "a file");
    EXPECT_EQ(platform::listFolder(program).entries.size(), 0u);
}

TEST(PieceFile, ReadsTheLengthAsTypedAndOnlyAUnitOfTheList) {
    struct Case {
        std::string text;
        std::string split;
        int unit;
    };
    const Case cases[] = {
        {"\"45\"\r\n\"1\"\r\n", "45", 1},
        {"\"1,5\"\r\n\"2\"\r\n", "1,5", 2},
        {"\"say \"ten\"\"\r\n\"0\"\r\n", "say \"ten\"", 0},
        {"\"\"\r\n\"-1\"\r\n", "", -1},
        {"\"20\"\r\n\"3\"\r\n", "20", 3},     // chapters
        {"\"1\"\r\n\"4\"\r\n", "1", 4},       // the whole file
        {"\"20\"\r\n\"5\"\r\n", "20", 0},     // no sixth unit: the unit stays
        {"\"20\"\r\n\"hours\"\r\n", "20", 0}, // not a number: the unit stays
        {"\"20\"\r\n", "20", 0},              // a short file keeps what it lacks
    };
    for (const auto& c : cases) {
        ConversionChoices choices;
        PieceFile::parse(c.text, choices);
        EXPECT_EQ(choices.splitText, c.split) << c.text;
        EXPECT_EQ(choices.unitIndex, c.unit) << c.text;
    }
    ConversionChoices typed;
    typed.splitText = "say \"ten\"";
    typed.unitIndex = 1;
    ConversionChoices back;
    PieceFile::parse(PieceFile::render(typed), back);
    EXPECT_EQ(back.splitText, typed.splitText);
    EXPECT_EQ(back.unitIndex, 1);
}

} // namespace
} // namespace sonvark::settings
