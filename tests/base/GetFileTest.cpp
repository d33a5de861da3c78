#include "base/GetFile.h"

#include <gtest/gtest.h>

namespace sonvark {
namespace {

struct PathCase {
    std::string path;
    std::string fileName;
    std::string baseName;
};

TEST(GetFileTest, NameAndBaseNameOfPaths) {
    const PathCase cases[] = {
        {"/a/b.c.mp3", "b.c.mp3", "b.c"},
        {"/a/b.mp3", "b.mp3", "b"},
        {"b.mp3", "b.mp3", "b"},
        {"/a/interview", "interview", "interview"}, // no extension: the whole name
        {"/a/.x", ".x", ".x"},
        {"/a/.hidden.mp3", ".hidden.mp3", ".hidden"},
        {"/a/b.", "b.", "b"},
        {"/a/", "", ""},
        {"C:/a/", "", ""},
        {"", "", ""},
        {"/a.d/b", "b", "b"},                         // a full stop in the folder is not the name's
        {"/m/caf\xe9.mp3", "caf\xe9.mp3", "caf\xe9"}, // bytes that are not UTF-8 are kept
        {"/a/Song.Live.flac", "Song.Live.flac", "Song.Live"},
        {"/m/100% Hits.mp3", "100% Hits.mp3", "100% Hits"},
        {"/m/Ünïcødé 歌.ogg", "Ünïcødé 歌.ogg", "Ünïcødé 歌"},
    };
    for (const PathCase& c : cases) {
        EXPECT_EQ(getFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(getBaseName(c.path), c.baseName) << c.path;
    }
}

} // namespace
} // namespace sonvark
