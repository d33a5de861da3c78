/*
 * Checks three functions that work on cue sheets. readCueSheet parses sheet text into a title, a
 * performer and FILE blocks of numbered tracks with millisecond starts, or returns an error with
 * its problem and line. cueTracksOf picks out the tracks that belong to one audio file, and
 * findCueSheet looks beside an input for a sheet and reads it. Sheets are written into a scratch
 * folder, so the lookup runs against real files.
 */
#include "engine/plan/CueSheet.h"
#include "engine/plan/CueSheetLookup.h"

#include "../../support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

// Starts with a byte order mark and uses CRLF line ends, a REM line and lower-case keywords, all
// of which the reader must get past.
constexpr const char* kAlbum = "\xEF\xBB\xBF"
                               "REM GENRE Rock\r\n"
                               "PERFORMER \"The Band\"\r\n"
                               "TITLE \"Live at Home\"\r\n"
                               "FILE \"Live at Home.wav\" WAVE\r\n"
                               "  TRACK 01 AUDIO\r\n"
                               "    TITLE \"Opening\"\r\n"
                               "    INDEX 01 00:00:00\r\n"
                               "  TRACK 02 AUDIO\r\n"
                               "    TITLE \"Don't Stop:  Part 2\"\r\n"
                               "    PERFORMER \"Guest\"\r\n"
                               "    INDEX 00 03:58:10\r\n"
                               "    INDEX 01 04:00:37\r\n"
                               "  track 03 audio\r\n"
                               "    title Untitled Jam\r\n"
                               "    index 01 61:02:74\r\n";

TEST(CueSheet, ReadsTracksTitlesAndPerformers) {
    const auto sheet = readCueSheet(kAlbum);
    ASSERT_TRUE(sheet.has_value()) << cueErrorText(sheet.error());
    EXPECT_EQ(sheet->title, "Live at Home");
    EXPECT_EQ(sheet->performer, "The Band");
    // A track without its own PERFORMER takes the sheet's. Frames are 1/75 s and round to the
    // nearest millisecond: 61:02:74 is 3662000 + 986.7, giving 3662987.
    const std::vector<CueFile> files = {
        {"Live at Home.wav",
         {{1, 0, "Opening", "The Band"},
          // INDEX 00 is the pause before the track, not its start; 37 frames are 493.3 ms.
          {2, 240493, "Don't Stop:  Part 2", "Guest"},
          // Minutes past 99 are allowed, frames up to 74; unquoted words make one title.
          {3, 3662987, "Untitled Jam", "The Band"}}}};
    EXPECT_EQ(sheet->files, files);
}

TEST(CueSheet, KeepsEachFileBlocksTracksApart) {
    // The first FILE line carries a Windows folder, so matching goes by the file name alone.
    const char* text = "FILE \"C:\\rips\\Side A.flac\" WAVE\n"
                       "  TRACK 01 AUDIO\n    TITLE \"A1\"\n    INDEX 01 00:00:00\n"
                       "  TRACK 02 AUDIO\n    TITLE \"A2\"\n    INDEX 01 02:00:00\n"
                       "FILE \"Side B.flac\" WAVE\n"
                       "  TRACK 03 AUDIO\n    TITLE \"B1\"\n    INDEX 01 00:00:00\n";
    const auto sheet = readCueSheet(text);
    ASSERT_TRUE(sheet.has_value()) << cueErrorText(sheet.error());
    struct Case {
        std::string fileName;
        CueSheetPlace place;
        std::vector<std::string> titles;
    };
    // A sheet that names the input matches case-sensitively and returns only its own block. A
    // sheet named after the input still needs a block of the same name when it has several, so
    // Side C finds nothing.
    const Case cases[] = {
        {"Side A.flac", CueSheetPlace::NamesInput, {"A1", "A2"}},
        {"Side B.flac", CueSheetPlace::NamedAfterInput, {"B1"}},
        {"Side C.flac", CueSheetPlace::NamedAfterInput, {}},
        {"side b.flac", CueSheetPlace::NamesInput, {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> titles;
        for (const CueTrack& track : cueTracksOf(*sheet, c.fileName, c.place)) {
            titles.push_back(track.title);
        }
        EXPECT_EQ(titles, c.titles) << c.fileName;
    }
    // A sheet named after the input with one FILE block still naming the WAVE file of the rip.
    const auto single = readCueSheet("FILE \"Album.wav\" WAVE\n TRACK 01 AUDIO\n INDEX 01 0:0:0\n");
    ASSERT_TRUE(single.has_value());
    EXPECT_EQ(cueTracksOf(*single, "Album.flac", CueSheetPlace::NamedAfterInput).size(), 1u);
    EXPECT_TRUE(cueTracksOf(*single, "Album.flac", CueSheetPlace::NamesInput).empty());
}

TEST(CueSheet, TellsWhyABrokenSheetCannotBeRead) {
    const std::string track = "FILE a.wav WAVE\n TRACK 01 AUDIO\n";
    struct Case {
        std::string text;
        CueProblem problem;
        int line;
        std::string said;
    };
    const Case cases[] = {
        {track + " TITLE \"Open\n INDEX 01 00:00:00\n", CueProblem::UnclosedQuote, 3,
         "line 3: a quote is not closed (\" TITLE \"Open\")"},
        {"FILE\n", CueProblem::MissingValue, 1, "line 1: a value is missing (\"FILE\")"},
        {track + " INDEX 01\n", CueProblem::MissingValue, 3, ""},
        {"TRACK 01 AUDIO\n", CueProblem::TrackOutsideFile, 1, ""},
        {"FILE a.wav WAVE\n INDEX 01 00:00:00\n", CueProblem::IndexOutsideTrack, 2, ""},
        {"FILE a.wav WAVE\n TRACK 100 AUDIO\n", CueProblem::BadTrackNumber, 2, ""},
        {"FILE a.wav WAVE\n TRACK x AUDIO\n", CueProblem::BadTrackNumber, 2, ""},
        {track + " INDEX x 00:00:00\n", CueProblem::BadIndex, 3, ""},
        {track + " INDEX 01 00:60:00\n", CueProblem::BadTime, 3,
         "line 3: the time is not minutes:seconds:frames (\" INDEX 01 00:60:00\")"},
        {track + " INDEX 01 00:00:75\n", CueProblem::BadTime, 3, ""},
        {track + " INDEX 01 1:02\n", CueProblem::BadTime, 3, ""},
        {track + " INDEX 01 :01:02\n", CueProblem::BadTime, 3, ""},
        {track + " INDEX 00 00:00:00\n TRACK 02 AUDIO\n INDEX 01 00:01:00\n", CueProblem::NoStart,
         2, "line 2: the track has no INDEX 01 (\" TRACK 01 AUDIO\")"},
        {track + " INDEX 01 03:00:00\n TRACK 02 AUDIO\n INDEX 01 02:00:00\n",
         CueProblem::OutOfOrder, 4, ""},
        {std::string(kMostCueSheetBytes + 1, ' '), CueProblem::TooLarge, 0,
         "the sheet is larger than 256 KB"},
    };
    for (const Case& c : cases) {
        const auto sheet = readCueSheet(c.text);
        ASSERT_FALSE(sheet.has_value()) << c.text;
        EXPECT_EQ(sheet.error().problem, c.problem) << c.text;
        EXPECT_EQ(sheet.error().line, c.line) << c.text;
        if (!c.said.empty()) {
            EXPECT_EQ(cueErrorText(sheet.error()), c.said);
        }
    }
}

TEST(CueSheet, TakesTextThatIsNotUtf8AsLatin1) {
    // The byte 0xE9 is not valid UTF-8 here, so it is read as one Latin-1 character and stored as
    // its two-byte UTF-8 form.
    const auto sheet = readCueSheet("FILE a.wav WAVE\n TRACK 01 AUDIO\n TITLE \"Caf\xE9\"\n"
                                    " INDEX 01 00:00:00\n");
    ASSERT_TRUE(sheet.has_value());
    EXPECT_EQ(sheet->files.at(0).tracks.at(0).title, "Caf\xC3\xA9");
}

class CueSheetLookup : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& text) const {
        // Binary mode keeps the given line ends exactly as written.
        std::ofstream(folder.root() / name, std::ios::binary) << text;
    }
    test::ScratchFolder folder{"cue"};
};

// Builds a one-track sheet whose FILE line names file; the title tells which sheet was read.
std::string sheetOf(const std::string& file, const std::string& title) {
    return "FILE \"" + file + "\" WAVE\n TRACK 01 AUDIO\n TITLE \"" + title +
           "\"\n INDEX 01 00:00:00\n";
}

TEST_F(CueSheetLookup, FindsTheSheetNamedAfterTheInputFirst) {
    write("Album.flac", "");
    // The upper-case extension does not stop this sheet being found. Its FILE names Album.wav, yet
    // its one block is read because the sheet is named after the input, and the sheet naming
    // Album.flac loses to it.
    write("Album.CUE", sheetOf("Album.wav", "own"));
    write("Another.cue", sheetOf("Album.flac", "naming"));
    const auto found = findCueSheet(folder.text("Album.flac"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, folder.text("Album.CUE"));
    ASSERT_TRUE(found->tracks.has_value());
    EXPECT_EQ(found->tracks->at(0).title, "own");
}

TEST_F(CueSheetLookup, FindsASheetWhoseFileLineNamesTheInput) {
    write("Concert.mp3", "");
    write("Other.mp3", "");
    // An unreadable sheet is passed over, and a sheet of any name is found through its FILE line.
    // Other.mp3 is named by no sheet, so it finds none.
    write("broken.cue", "FILE \"Concert.mp3\n");
    write("concert sheet.cue", sheetOf("Concert.mp3", "naming"));
    const auto found = findCueSheet(folder.text("Concert.mp3"));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->path, folder.text("concert sheet.cue"));
    EXPECT_FALSE(findCueSheet(folder.text("Other.mp3")).has_value());
}

TEST_F(CueSheetLookup, GivesTheReasonWhenTheInputsOwnSheetIsBroken) {
    // The input's full name plus .cue also counts as its own sheet. Seconds of 99 make it
    // unreadable, so the lookup returns the sheet with the error in place of its tracks.
    write("Tape.flac.cue", "FILE Tape.flac WAVE\n TRACK 01 AUDIO\n INDEX 01 0:99:0\n");
    const auto found = findCueSheet(folder.text("Tape.flac"));
    ASSERT_TRUE(found.has_value());
    ASSERT_FALSE(found->tracks.has_value());
    EXPECT_EQ(found->tracks.error().problem, CueProblem::BadTime);
}

} // namespace
} // namespace sonvark::engine
