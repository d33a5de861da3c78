/*
 * Checks what a list row shows for a path: the Format cell, made by three RowLabels functions from
 * the last characters of the name, and the display text, where unsafe characters or ones the code
 * page lacks are replaced.
 */
#include "filelist/RowLabels.h"

#include <gtest/gtest.h>

namespace sonvark::filelist {
namespace {

TEST(RowLabels, FormatCellsComeFromTheLastCharacters) {
    struct Case {
        const char* path;
        const char* byDialog;
        const char* bySearch;
        const char* byDrop;
    };
    // Characters count, not bytes ("café" gives "AFÉ"); the forms differ at a trailing blank,
    // which drop keeps, dialog drops after taking three, and search strips before taking, and
    // search keeps four for a FLAC ending.
    const Case cases[] = {
        {"/m/song.flac", "LAC", "FLAC", "LAC"}, {"/m/x.FLAC", "LAC", "FLAC", "LAC"},
        {"/m/clip.rm", ".RM", ".RM", ".RM"},    {"/m/track.mp3", "MP3", "MP3", "MP3"},
        {"/m/README", "DME", "DME", "DME"},     {"/m/odd.ac ", "AC", ".AC", "AC "},
        {"/m/noflac ", "AC", "FLAC", "AC "},    {"ab", "AB", "AB", "AB"},
        {"/m/café", "AFÉ", "AFÉ", "AFÉ"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowLabels::formatByDialog(c.path), c.byDialog) << c.path;
        EXPECT_EQ(RowLabels::formatBySearch(c.path), c.bySearch) << c.path;
        EXPECT_EQ(RowLabels::formatByDrop(c.path), c.byDrop) << c.path;
    }
}

TEST(RowLabels, DisplayTextBlanksUnsafeCharactersOfTheNameOnly) {
    const auto cp1252 = platform::makeWindows1252CodePage();
    const auto utf8 = platform::makeUtf8CodePage();
    struct Case {
        const platform::CodePage& codePage;
        const char* path;
        const char* display;
    };
    // Under Windows-1252 each missing character of the file name becomes one blank ("abc" plus two
    // such characters gives "abc  "), while a folder part shows "?"; UTF-8 keeps every character.
    const Case cases[] = {
        {*cp1252, "/music/song.mp3", "/music/song.mp3"},
        {*cp1252, "/music/\xe6\xad\x8c.mp3", "/music/ .mp3"},
        {*cp1252, "/m\xc3\xbcsic/abc\xe6\xad\x8c\xe6\x9b\xb2.mp3", "/m\xc3\xbcsic/abc  .mp3"},
        {*cp1252, "/\xe6\xad\x8c/a.mp3", "/?/a.mp3"},
        {*cp1252, "/m/a<b>c?d\"e:f*g|h.mp3", "/m/a b c d e f g h.mp3"},
        {*utf8, "/music/\xe6\xad\x8c.mp3", "/music/\xe6\xad\x8c.mp3"},
        {*utf8, "no-folder?.mp3", "no-folder .mp3"},
        // A backslash is an ordinary character of a name here; only stage names drop it.
        {*utf8, "/m/a\\b.mp3", "/m/a\\b.mp3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowLabels::displayText(c.path, c.codePage), c.display) << c.path;
    }
}

} // namespace
} // namespace sonvark::filelist
