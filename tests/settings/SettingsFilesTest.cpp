/*
 * Tests reading and writing of two settings files. The setup file holds the conversion choices as
 * five quoted lines: bitrate, rate and channel index, output folder, and format index. The options
 * file holds unquoted numbers, one per line. FieldReader splits text into fields, and the parse
 * functions fill a values object in place, so a bad field keeps what the object held, while
 * options lines after the fourth take fixed defaults when missing. readInto and write go through
 * real files in a TemporaryFolder, and loadStartupSettings combines both files with a default
 * output folder.
 */
#include "settings/FieldReader.h"
#include "settings/OptionsFile.h"
#include "settings/SetupFile.h"
#include "settings/StartupSettings.h"
#include "settings/StoredFolder.h"

#include "../support/DecimalCommaLocale.h"
#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace sonvark::settings {
namespace {

using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

std::vector<std::string> allFields(std::string_view text) {
    // Collects fields until next() reports none, so an empty text gives no fields at all.
    FieldReader reader(text);
    std::vector<std::string> fields;
    while (auto field = reader.next()) {
        fields.push_back(*field);
    }
    return fields;
}

TEST(FieldReader, ReadsQuotedAndPlainFields) {
    struct Case {
        std::string text;
        std::vector<std::string> fields;
    };
    // Blanks before a field are skipped and blanks after it are kept, so "  12  " gives "12  ". A
    // comma inside quotes belongs to the field. Text between a closing quote and the next comma is
    // dropped. A bare "\n" also ends a field, and an empty line is an empty field.
    const Case cases[] = {
        {"\"7\"\r\n\"1\"\r\n", {"7", "1"}},
        {"  \"a, b\",c\r\n", {"a, b", "c"}},
        {"1,2\n3\r\n", {"1", "2", "3"}},
        {"  12  \r\n", {"12  "}},
        {"\"x\"junk,\"y\"\r\n", {"x", "y"}},
        {"\r\n\"z\"\r\n", {"", "z"}},
        // An unclosed quote ends with its line and leaves the next line its own field.
        {"\"open\r\n\"5\"\r\n", {"open", "5"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(allFields(c.text), c.fields) << c.text;
    }
}

class SettingsFileTest : public ::testing::Test {
protected:
    // Members are initialised in declaration order, so the folder exists before the two files are
    // named inside it.
    TemporaryFolder folder;
    SetupFile setup = SetupFile::inFolder(folder.path());
    OptionsFile options = OptionsFile::inFolder(folder.path());
};

TEST_F(SettingsFileTest, FirstStartValuesAreWrittenAsFiveQuotedLines) {
    // With no files in the folder, every value is a default: bitrate 7, rate 1, channel 1, format
    // 0 and split text "30". The output folder is the default passed in.
    const auto settings = loadStartupSettings({folder.path(), ""}, "/home/user/output");
    EXPECT_EQ(settings.choices.bitrateIndex, 7);
    EXPECT_EQ(settings.choices.rateIndex, 1);
    EXPECT_EQ(settings.choices.channelIndex, 1);
    EXPECT_EQ(settings.choices.formatIndex, 0);
    EXPECT_EQ(settings.choices.unitIndex, 0);
    EXPECT_EQ(settings.choices.splitText, "30");
    EXPECT_EQ(settings.options.soundReminder, 0);
    EXPECT_EQ(settings.options.musicCutter, 0);

    ASSERT_EQ(setup.write(settings.choices), WriteResult::Written);
    // The setup file quotes every value and ends each line with CRLF. The options file writes nine
    // unquoted numbers.
    EXPECT_EQ(readFile(setup.path()),
              "\"7\"\r\n\"1\"\r\n\"1\"\r\n\"/home/user/output\"\r\n\"0\"\r\n");
    ASSERT_EQ(options.write(settings.options), WriteResult::Written);
    EXPECT_EQ(readFile(options.path()), "0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n3\r\n");
}

TEST_F(SettingsFileTest, PathWithCommaRoundTrips) {
    ConversionChoices written;
    written.bitrateIndex = 11;
    written.rateIndex = 6;
    written.channelIndex = 0;
    written.formatIndex = 8;
    // Inside the quotes, the comma is part of the name, not a field separator.
    written.outputFolder = "/music/Rock, Pop & more";
    ASSERT_EQ(setup.write(written), WriteResult::Written);

    ConversionChoices read;
    EXPECT_EQ(setup.readInto(read), ReadResult::Read);
    EXPECT_EQ(read.bitrateIndex, 11);
    EXPECT_EQ(read.rateIndex, 6);
    EXPECT_EQ(read.channelIndex, 0);
    EXPECT_EQ(read.formatIndex, 8);
    EXPECT_EQ(read.outputFolder, "/music/Rock, Pop & more");
}

// A folder's name may hold double quotes anywhere; what is read back is the folder that was
// written, never a shorter name that the next run would create and fill.
TEST_F(SettingsFileTest, FolderWithQuotesRoundTripsByteExact) {
    // A quote at the start or the end, a quote alone, a quote beside a comma, leading blanks and
    // an empty name are each written verbatim between a single outer pair of quotes.
    const std::string folders[] = {
        "/music/plain", "/music/say \"hi\" now", "/music/trailing\"",     "\"leading",
        "\"",           "/music/\"a, b\", c",    "  /starts with blanks", "",
    };
    for (const auto& name : folders) {
        ConversionChoices written;
        written.bitrateIndex = 3;
        written.outputFolder = name;
        written.formatIndex = 2;
        ASSERT_EQ(setup.write(written), WriteResult::Written);
        EXPECT_EQ(readFile(setup.path()),
                  "\"3\"\r\n\"1\"\r\n\"1\"\r\n\"" + name + "\"\r\n\"2\"\r\n");

        ConversionChoices read;
        // A value the read never touched would show up as "unread".
        read.outputFolder = "unread";
        EXPECT_EQ(setup.readInto(read), ReadResult::Read);
        EXPECT_EQ(read.outputFolder, name);
        EXPECT_EQ(read.bitrateIndex, 3) << name;
        EXPECT_EQ(read.formatIndex, 2) << name;
    }
}

TEST(SetupFileParse, FolderRunsFromTheFirstToTheLastQuoteOfItsLine) {
    struct Case {
        const char* line;
        const char* folder;
    };
    // The folder runs from the first quote of its line to the last, so inner quotes stay. With no
    // closing quote it is the rest of the line after the opening one, and with no quote at all it
    // is the whole line.
    const Case cases[] = {
        {"\"/o\"", "/o"},
        {"  \"/say \"hi\" now\"  ", "/say \"hi\" now"},
        {"\"/a\"b\"junk", "/a\"b"}, // what follows the last quote is passed over
        {"\"/unclosed", "/unclosed"},
        {"/plain", "/plain"},
    };
    for (const auto& c : cases) {
        ConversionChoices choices;
        SetupFile::parse(std::string("\"1\"\r\n\"2\"\r\n\"0\"\r\n") + c.line + "\r\n\"4\"\r\n",
                         choices);
        EXPECT_EQ(choices.outputFolder, c.folder) << c.line;
        EXPECT_EQ(choices.bitrateIndex, 1) << c.line;
        EXPECT_EQ(choices.channelIndex, 0) << c.line;
        EXPECT_EQ(choices.formatIndex, 4) << c.line;
    }
}

TEST(StoredFolder, AFolderWithALineBreakKeepsThePreviousOne) {
    struct Case {
        std::string chosen;
        std::string previous;
        std::string stored;
        FolderStored outcome;
    };
    // A folder containing CR or LF cannot be stored as one line, so the previous folder is kept.
    // If the previous folder has a line break too, an empty folder is stored, which loading then
    // turns into the default output folder.
    const Case cases[] = {
        {"/new", "/old", "/new", FolderStored::AsChosen},
        {"/say \"hi\" now", "/old", "/say \"hi\" now", FolderStored::AsChosen},
        {"", "/old", "", FolderStored::AsChosen},
        {"/two\nlines", "/old", "/old", FolderStored::PreviousKept},
        {"/two\rlines", "/old", "/old", FolderStored::PreviousKept},
        {"/two\r\nlines", "/old", "/old", FolderStored::PreviousKept},
        {"/ends\n", "/old", "/old", FolderStored::PreviousKept},
        // A previous name that could not be stored either leaves the default folder.
        {"/two\nlines", "/old\nalso", "", FolderStored::PreviousKept},
    };
    for (const auto& c : cases) {
        const StoredFolder stored = storedFolder(c.chosen, c.previous);
        EXPECT_EQ(stored.folder, c.stored) << c.chosen;
        EXPECT_EQ(stored.outcome, c.outcome) << c.chosen;
    }
}

TEST(SetupFileParse, BadValuesLeaveTheirChoice) {
    struct Case {
        const char* text;
        int bitrate, rate, channel, format;
        const char* folder;
    };
    // Each number is rounded with halves going to the even number (0.5 to 0, 2.5 to 2, 3.5 to 4)
    // and then checked against its list. Rate up to 8, channel up to 2 and format up to 9 are
    // taken; any other value, or one that is not a number, keeps the default. Bitrate -1 is taken
    // as it stands, while rate -2 is refused and bitrate 99 is too.
    const Case cases[] = {
        {"\"99\"\r\n\"1\"\r\n\"1\"\r\n\"/o\"\r\n\"0\"\r\n", 7, 1, 1, 0, "/o"},
        {"\"3\"\r\n\"2\"\r\n\"0\"\r\n\"/o\"\r\n\"abc\"\r\n", 3, 2, 0, 0, "/o"},
        {"\"-1\"\r\n\"-2\"\r\n\"3.5\"\r\n\"\"\r\n\"2.5\"\r\n", -1, 1, 1, 2, ""},
        {"\"0.5\"\r\n\"7\"\r\n\"3\"\r\n\"x\"\r\n\"10\"\r\n", 0, 7, 1, 0, "x"},
        // "As the source" is the last item of the rate and the channel list, added at their
        // ends; one past it is still no item.
        {"\"3\"\r\n\"8\"\r\n\"2\"\r\n\"x\"\r\n\"0\"\r\n", 3, 8, 2, 0, "x"},
        {"\"3\"\r\n\"9\"\r\n\"3\"\r\n\"x\"\r\n\"0\"\r\n", 3, 1, 1, 0, "x"},
        // The original audio is the tenth format, added at the end of the list.
        {"\"0.5\"\r\n\"7\"\r\n\"1\"\r\n\"x\"\r\n\"9\"\r\n", 0, 7, 1, 9, "x"},
        // Short files: what is missing keeps its default.
        {"\"3\"\r\n\"4\"\r\n", 3, 4, 1, 0, "default"},
        // A last line of blanks is a folder field, an empty one.
        {"\"3\"\r\n\"4\"\r\n\"0\"\r\n  ", 3, 4, 0, 0, ""},
        {"", 7, 1, 1, 0, "default"},
    };
    for (const auto& c : cases) {
        ConversionChoices choices;
        choices.outputFolder = "default";
        SetupFile::parse(c.text, choices);
        EXPECT_EQ(choices.bitrateIndex, c.bitrate) << c.text;
        EXPECT_EQ(choices.rateIndex, c.rate) << c.text;
        EXPECT_EQ(choices.channelIndex, c.channel) << c.text;
        EXPECT_EQ(choices.formatIndex, c.format) << c.text;
        EXPECT_EQ(choices.outputFolder, c.folder) << c.text;
    }
}

TEST_F(SettingsFileTest, EmptyPathLineGivesTheDefaultOutputFolder) {
    writeFile(setup.path(), "\"5\"\r\n\"1\"\r\n\"1\"\r\n\"\"\r\n\"3\"\r\n");
    const auto settings = loadStartupSettings({folder.path(), ""}, "/home/user/output");
    // The empty folder read from the file is replaced by the default output folder passed to
    // loadStartupSettings.
    EXPECT_EQ(settings.choices.outputFolder, "/home/user/output");
    EXPECT_EQ(settings.choices.bitrateIndex, 5);
    EXPECT_EQ(settings.choices.formatIndex, 3);
}

TEST(OptionsFileParse, ReadsLeadingNumbersThatFitTheirWidth) {
    struct Case {
        const char* text;
        OptionValues expected;
    };
    // The value 5 matches none of the results, so a kept value can be told from one that was read.
    const OptionValues before{5, 5, 5, 5};
    // A number must fit its field: 40000 does not fit in 16 bits and 3000000000 does not fit in
    // 32, so both keep 5, while -32768 fits. Only the leading number is read, so "12abc" gives 12
    // and " 1" gives 1. Text with no number gives 0 instead of keeping the old value.
    const Case cases[] = {
        {"1\r\n1\r\n90\r\n3600\r\n", {1, 1, 90, 3600}},
        {"40000\r\n-32768\r\n3000000000\r\n-7\r\n", {5, -32768, 5, -7}},
        {"2.5\r\n3.5\r\n12abc\r\nxyz\r\n", {2, 4, 12, 0}},
        {" 1\r\n", {1, 5, 5, 5}},
        {"", {5, 5, 5, 5}},
    };
    for (const auto& c : cases) {
        OptionValues values = before;
        OptionsFile::parse(c.text, values);
        EXPECT_EQ(values.soundReminder, c.expected.soundReminder) << c.text;
        EXPECT_EQ(values.musicCutter, c.expected.musicCutter) << c.text;
        EXPECT_EQ(values.cutterFrom, c.expected.cutterFrom) << c.text;
        EXPECT_EQ(values.cutterDuration, c.expected.cutterDuration) << c.text;
    }
}

// The window's toolkit puts the C library into the user's locale; the files are read with a
// point as the decimal point all the same.
TEST(SettingsFilesParse, FractionalValuesReadWithAPointUnderADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    // If expectActive fails fatally, the test stops here, before any parsing is done.
    ASSERT_NO_FATAL_FAILURE(locale.expectActive());

    ConversionChoices choices;
    // Halves go to the even number: 3.5 gives 4, 2.5 gives 2, 0.5 gives 0, and "1e0" is read with
    // its exponent as 1.
    SetupFile::parse("\"3.5\"\r\n\"2.5\"\r\n\"0.5\"\r\n\"/o\"\r\n\"1e0\"\r\n", choices);
    EXPECT_EQ(choices.bitrateIndex, 4);
    EXPECT_EQ(choices.rateIndex, 2);
    EXPECT_EQ(choices.channelIndex, 0);
    EXPECT_EQ(choices.formatIndex, 1);

    OptionValues values{5, 5, 5, 5};
    // 1.5 gives 2, 0.75 gives 1, 90.5 gives 90, and "59.5 s" rounds its leading 59.5 to 60.
    OptionsFile::parse("1.5\r\n0.75\r\n90.5\r\n59.5 s\r\n", values);
    EXPECT_EQ(values.soundReminder, 2);
    EXPECT_EQ(values.musicCutter, 1);
    EXPECT_EQ(values.cutterFrom, 90);
    EXPECT_EQ(values.cutterDuration, 60);
}

// A file of an older version has four lines; the files-at-once, numbering, pause and older-set
// lines that follow take their defaults when missing, and not what the values held before.
TEST(OptionsFileParse, LinesAfterTheFourthDefaultToOneFileNumberedPiecesAndFixedCuts) {
    struct Case {
        const char* text;
        std::int16_t filesAtOnce;
        std::int16_t numberPieces;
        std::int16_t cutInPause;
        std::int32_t pauseWindowSeconds;
        std::int16_t existingSet = kExistingAsk;
    };
    const Case cases[] = {
        {"1\r\n1\r\n90\r\n3600\r\n", 1, 1, 0, 10},
        {"1\r\n1\r\n90\r\n3600\r\n4\r\n", 4, 1, 0, 10},
        {"1\r\n1\r\n90\r\n3600\r\n2\r\n0\r\n", 2, 0, 0, 10},
        {"1\r\n1\r\n90\r\n3600\r\n2\r\n0\r\n1\r\n", 2, 0, 1, 10},
        {"1\r\n1\r\n90\r\n3600\r\n2\r\n0\r\n1\r\n25\r\n", 2, 0, 1, 25},
        {"1\r\n1\r\n90\r\n3600\r\n2\r\n0\r\n1\r\n25\r\n0\r\n", 2, 0, 1, 25, kExistingReplace},
        {"1\r\n1\r\n90\r\n3600\r\n2\r\n0\r\n1\r\n25\r\n1\r\n", 2, 0, 1, 25, kExistingKeep},
    };
    for (const auto& c : cases) {
        // Each value is set away from its default first, so a default taken for a missing line can
        // be told apart from a value that was kept.
        OptionValues values;
        values.filesAtOnce = 7;
        values.numberPieces = 0;
        values.cutInPause = 1;
        values.pauseWindowSeconds = 44;
        values.existingSet = kExistingKeep;
        OptionsFile::parse(c.text, values);
        EXPECT_EQ(values.cutterDuration, 3600) << c.text;
        EXPECT_EQ(values.filesAtOnce, c.filesAtOnce) << c.text;
        EXPECT_EQ(values.numberPieces, c.numberPieces) << c.text;
        EXPECT_EQ(values.cutInPause, c.cutInPause) << c.text;
        EXPECT_EQ(values.pauseWindowSeconds, c.pauseWindowSeconds) << c.text;
        EXPECT_EQ(values.existingSet, c.existingSet) << c.text;
    }
}

TEST_F(SettingsFileTest, MissingOptionsFileTurnsReminderOnAndCutterOffButKeepsTimes) {
    OptionValues values{1, 1, 90, 3600};
    // A missing file sets both switches to 0, and both times stay as they were.
    EXPECT_EQ(options.readInto(values), ReadResult::Missing);
    EXPECT_EQ(values.soundReminder, 0);
    EXPECT_EQ(values.musicCutter, 0);
    EXPECT_EQ(values.cutterFrom, 90);
    EXPECT_EQ(values.cutterDuration, 3600);
}

TEST_F(SettingsFileTest, OptionsRoundTrip) {
    // The extremes, a negative start and the 32-bit maximum, are written in plain decimal and read
    // back unchanged.
    const OptionValues written{1, 1, -90, 2147483647, 3, 0, 1, 25, kExistingKeep};
    ASSERT_EQ(options.write(written), WriteResult::Written);
    EXPECT_EQ(readFile(options.path()),
              "1\r\n1\r\n-90\r\n2147483647\r\n3\r\n0\r\n1\r\n25\r\n1\r\n");
    OptionValues read;
    EXPECT_EQ(options.readInto(read), ReadResult::Read);
    EXPECT_EQ(read.cutterFrom, -90);
    EXPECT_EQ(read.cutterDuration, 2147483647);
    EXPECT_EQ(read.filesAtOnce, 3);
    EXPECT_EQ(read.numberPieces, 0);
    EXPECT_EQ(read.cutInPause, 1);
    EXPECT_EQ(read.pauseWindowSeconds, 25);
    EXPECT_EQ(read.existingSet, kExistingKeep);
}

TEST_F(SettingsFileTest, RewriteReplacesTheWholeFile) {
    // 5000 bytes in place of the old file show that writing leaves none of its tail behind. The
    // default choices write an empty folder.
    writeFile(setup.path(), std::string(5000, 'x'));
    ASSERT_EQ(setup.write(ConversionChoices{}), WriteResult::Written);
    EXPECT_EQ(readFile(setup.path()), "\"7\"\r\n\"1\"\r\n\"1\"\r\n\"\"\r\n\"0\"\r\n");
}

TEST_F(SettingsFileTest, UnwritableFolderWritesNothing) {
    // A path below a regular file cannot be written, whatever the user's rights (tests may run
    // as root, who could write into a read-only folder).
    writeFile(folder / "file", "keep");
    const std::string below = folder / "file";
    // Both files fail in the same way, and the regular file in their path is left as it was.
    EXPECT_EQ(SetupFile::inFolder(below).write(ConversionChoices{}), WriteResult::NotWritten);
    EXPECT_EQ(OptionsFile::inFolder(below).write(OptionValues{}), WriteResult::NotWritten);
    EXPECT_EQ(readFile(folder / "file"), "keep");
}

TEST_F(SettingsFileTest, FailedWriteKeepsTheEarlierFile) {
    // The settings file's name is taken by a folder, so the finished temporary file cannot
    // replace it; nothing else may be left in the folder.
    test::makeFolder(setup.path());
    EXPECT_EQ(setup.write(ConversionChoices{}), WriteResult::NotWritten);
    // Only the folder at the setup file's name may remain, so any temporary file made during the
    // write must have been removed.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFileTest, SetupFileThatIsAFolderCountsAsMissing) {
    test::makeFolder(setup.path());
    ConversionChoices choices;
    // A folder at the file's name reads as Missing, and the choices keep their default bitrate of
    // 7.
    EXPECT_EQ(setup.readInto(choices), ReadResult::Missing);
    EXPECT_EQ(choices.bitrateIndex, 7);
}

} // namespace
} // namespace sonvark::settings
