#include "filelist/FileSearch.h"
#include "filelist/AddFolder.h"
#include "platform/FileSystem.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sys/stat.h>

namespace sonvark::filelist {
namespace {

using test::makeFolder;
using test::makeLink;
using test::TemporaryFolder;
using test::writeFile;

class FileSearchTest : public ::testing::Test {
protected:
    std::vector<std::string> search(const std::string& folder) {
        std::vector<std::string> found;
        report = searchFiles(folder, found);
        return found;
    }

    // True when this process can list a folder that has no permissions at all (root can):
    // an unreadable folder cannot be made by permissions then.
    bool permissionsDoNotStopReading() {
        makeFolder(root / "probe");
        ::chmod((root / "probe").c_str(), 0);
        const bool readable = platform::listFolder(root / "probe").complete();
        ::chmod((root / "probe").c_str(), 0700);
        ::rmdir((root / "probe").c_str());
        return readable;
    }

    SearchReport report;

    TemporaryFolder root;
};

TEST_F(FileSearchTest, FilesFirstThenEachSubfolderDepthFirstInNameOrder) {
    writeFile(root / "b.mp3", "");
    writeFile(root / "a.wav", "");
    writeFile(root / "notes.txt", "");
    writeFile(root / "cover.jpg", "");
    writeFile(root / ".hidden.ogg", "");
    makeFolder(root / "Live");
    writeFile(root / "Live/c.ogg", "");
    makeFolder(root / "Live/Encore");
    writeFile(root / "Live/Encore/d.flac", "");
    makeFolder(root / ".secret");
    writeFile(root / ".secret/e.mp3", "");
    makeFolder(root / "locked");
    writeFile(root / "locked/f.mp3", "");
    ::chmod((root / "locked").c_str(), 0555);
    makeFolder(root / "empty");

    // Names in natural order, case ignored: "." before the letters, "Live" between "empty"
    // and "locked".
    std::vector<std::string> expected;
    for (const char* name : {".hidden.ogg", "a.wav", "b.mp3", "cover.jpg", "notes.txt",
                             ".secret/e.mp3", "Live/c.ogg", "Live/Encore/d.flac", "locked/f.mp3"}) {
        expected.push_back(root / name);
    }
    EXPECT_EQ(search(root.path()), expected);

    // Step by step, one folder at a time, the search finds the same: the root's own files
    // first, and the last of the six folders ends it.
    FileSearch stepwise(root.path());
    std::vector<std::string> found;
    int steps = 1;
    bool more = stepwise.step(found);
    EXPECT_EQ(found.size(), 5u);
    while (more) {
        more = stepwise.step(found);
        ++steps;
    }
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(stepwise.done());
    EXPECT_EQ(found, expected);
}

TEST_F(FileSearchTest, EverySubfolderIsSearchedHoweverManyThereAre) {
    for (int i = 0; i < 250; ++i) {
        const std::string sub = root / ("d" + std::to_string(i));
        makeFolder(sub);
        writeFile(sub + "/x.mp3", "");
    }
    std::vector<std::string> expected;
    for (int i = 0; i < 250; ++i) {
        expected.push_back(root / ("d" + std::to_string(i) + "/x.mp3"));
    }
    EXPECT_EQ(search(root.path()), expected);
    EXPECT_TRUE(report.skippedFolders.empty());
}

// One folder of entries that broke the search or the runs after it: names that differ only in
// a trailing blank, names that are not UTF-8, and entries that are no regular files, some of
// which block or never end when read. Only the regular files are found, each under its exact
// bytes, and nothing is opened on the way (a FIFO opened for reading would hang the test).
TEST_F(FileSearchTest, HostileEntriesFindExactlyTheRegularFilesUnderTheirOwnBytes) {
    const std::string latin1 = "caf\xe9.mp3";
    const std::string latin1Folder = "dir\xe9";
    struct Entry {
        const char* label;
        std::string name;
        std::function<void(const std::string&)> make;
        bool found;
    };
    const auto file = [](const std::string& path) { writeFile(path, "sound"); };
    const auto fifo = [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); };
    const std::string fifoPath = root / "pipe";
    const Entry entries[] = {
        {"plain", "b.wav", file, true},
        {"trailingBlank", "b.wav ", file, true},
        {"trailingBlanks", "b.wav  ", file, true},
        {"latin1", latin1, file, true},
        {"fifo", "pipe", fifo, false},
        {"linkToFifo", "pipe.mp3", [&](const std::string& path) { makeLink(fifoPath, path); },
         false},
        {"linkToZero", "z.mp3", [](const std::string& path) { makeLink("/dev/zero", path); },
         false},
        {"linkToUrandom", "r.mp3", [](const std::string& path) { makeLink("/dev/urandom", path); },
         false},
        {"linkToFile", "alias.wav",
         [&](const std::string& path) { makeLink(root / "b.wav ", path); }, true},
    };
    std::vector<std::string> expected;
    for (const auto& entry : entries) {
        entry.make(root / entry.name);
        if (entry.found) {
            expected.push_back(root / entry.name);
        }
    }
    makeFolder(root / latin1Folder);
    writeFile(root / (latin1Folder + "/" + latin1), "sound");
    expected.push_back(root / (latin1Folder + "/" + latin1));

    auto found = search(root.path());
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(found, expected);
    EXPECT_TRUE(report.skippedFolders.empty());
    auto leftOut = report.notRegularFiles;
    std::sort(leftOut.begin(), leftOut.end(),
              [](const auto& a, const auto& b) { return a.path < b.path; });
    EXPECT_EQ(leftOut, (std::vector<NotAdded>{{root / "pipe", kNotARegularFile},
                                              {root / "pipe.mp3", kNotARegularFile},
                                              {root / "r.mp3", kNotARegularFile},
                                              {root / "z.mp3", kNotARegularFile}}));
    for (const auto& path : found) {
        EXPECT_TRUE(platform::isRegularFile(path)) << path;
    }
}

TEST_F(FileSearchTest, AnUnreadableFolderIsReportedAndTheRestIsStillFound) {
    if (permissionsDoNotStopReading()) {
        GTEST_SKIP() << "this process reads folders without permissions (it runs as root)";
    }
    makeFolder(root / "open");
    writeFile(root / "open/a.mp3", "");
    makeFolder(root / "locked");
    writeFile(root / "locked/hidden.mp3", "");
    makeFolder(root / "open/inner");
    writeFile(root / "open/inner/b.mp3", "");
    ::chmod((root / "locked").c_str(), 0);

    auto found = search(root.path());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{root / "open/a.mp3", root / "open/inner/b.mp3"}));
    ASSERT_EQ(report.skippedFolders.size(), 1u);
    EXPECT_EQ(report.skippedFolders[0].path, root / "locked");
    EXPECT_EQ(report.skippedFolders[0].reason, "could not be read: Permission denied");
}

TEST_F(FileSearchTest, LinksToFoldersAreNotFollowedSoALoopEnds) {
    makeFolder(root / "a");
    writeFile(root / "a/song.mp3", "");
    makeLink(root / "a", root / "a/loop");
    makeLink(root.path(), root / "a/up");
    makeLink(root / "a/song.mp3", root / "a/alias.mp3");
    makeLink(root / "nowhere", root / "a/dangling.mp3");
    auto found = search(root.path());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{root / "a/alias.mp3", root / "a/song.mp3"}));
    // Links to folders are left alone on purpose; a link that leads nowhere is worth a word.
    EXPECT_EQ(report.notRegularFiles,
              (std::vector<NotAdded>{{root / "a/dangling.mp3", kNoSuchFile}}));
}

TEST_F(FileSearchTest, MissingFolderIsReportedAndRootSeparatorIsKept) {
    EXPECT_TRUE(search(root / "missing").empty());
    ASSERT_EQ(report.skippedFolders.size(), 1u);
    EXPECT_EQ(report.skippedFolders[0].path, root / "missing");
    EXPECT_EQ(report.skippedFolders[0].reason, "could not be read: No such file or directory");
    writeFile(root / "x.mp3", "");
    EXPECT_EQ(search(root.path() + "/"), std::vector<std::string>{root / "x.mp3"});
}

TEST(TrimNulls, CutsTrailingNulsButKeepsBlanksOfTheName) {
    EXPECT_EQ(trimNulls(std::string("abc\0\0\0", 6)), "abc");
    EXPECT_EQ(trimNulls(std::string("b.wav \0\0", 8)), "b.wav ");
    EXPECT_EQ(trimNulls("b.wav  "), "b.wav  ");
    EXPECT_EQ(trimNulls(std::string("a b\0c\0", 6)), std::string("a b\0c", 5));
    EXPECT_EQ(trimNulls(std::string("\0\0", 2)), "");
    EXPECT_EQ(trimNulls(" "), " ");
    EXPECT_EQ(trimNulls(""), "");
}

} // namespace
} // namespace sonvark::filelist
