#include "filelist/FileSearch.h"
#include "filelist/AddFolder.h"
#include "platform/FileSystem.h"

#include "../platform/TemporaryFolder.h"
#include "../support/TestHost.h"

#include <gtest/gtest.h>

namespace sonvark::filelist {
namespace {

using platform::testing::makeFolder;
using platform::testing::makeLink;
using platform::testing::TemporaryFolder;
using platform::testing::writeFile;

// What the search should find, built from the folder listing itself: files in listing order,
// then each real subfolder's tree in listing order.
void expectedOrder(const std::string& folder, std::vector<std::string>& out) {
    std::vector<std::string> subfolders;
    const auto entries = platform::listFolder(folder);
    for (const auto& entry : *entries) {
        const std::string path = folder + "/" + entry.name;
        if (entry.kind == platform::EntryKind::Folder) {
            subfolders.push_back(path);
        } else if (!entry.isFolderOrLinkToFolder) {
            out.push_back(path);
        }
    }
    for (const auto& subfolder : subfolders) {
        expectedOrder(subfolder, out);
    }
}

class FileSearchTest : public ::testing::Test {
protected:
    std::vector<std::string> search(const std::string& folder) {
        std::vector<std::string> found;
        SearchFiles(folder, found, host);
        return found;
    }

    TemporaryFolder root;
    test::TestHost host;
};

TEST_F(FileSearchTest, FilesFirstThenEachSubfolderDepthFirstInListingOrder) {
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

    std::vector<std::string> expected;
    expectedOrder(root.path(), expected);
    ASSERT_EQ(expected.size(), 9u);
    EXPECT_EQ(search(root.path()), expected);
    EXPECT_GT(host.processEventsCalls, 0);
}

TEST_F(FileSearchTest, OnlyTheFirst200SubfoldersAreSearched) {
    for (int i = 0; i < 250; ++i) {
        const std::string sub = root / ("d" + std::to_string(i));
        makeFolder(sub);
        writeFile(sub + "/x.mp3", "");
    }
    std::vector<std::string> expected;
    const auto entries = platform::listFolder(root.path());
    for (const auto& entry : *entries) {
        expected.push_back(root / (entry.name + "/x.mp3"));
    }
    expected.resize(200);
    EXPECT_EQ(search(root.path()), expected);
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
}

TEST_F(FileSearchTest, MissingFolderAndRootSeparator) {
    EXPECT_TRUE(search(root / "missing").empty());
    writeFile(root / "x.mp3", "");
    EXPECT_EQ(search(root.path() + "/"), std::vector<std::string>{root / "x.mp3"});
}

TEST(TrimNulls, CutsTrailingNulsAndBlanks) {
    EXPECT_EQ(TrimNulls(std::string("abc\0\0 \0", 7)), "abc");
    EXPECT_EQ(TrimNulls(std::string("a b\0c\0", 6)), std::string("a b\0c", 5));
    EXPECT_EQ(TrimNulls(std::string("\0 \0", 3)), "");
    EXPECT_EQ(TrimNulls(""), "");
}

class AddFolderTest : public FileSearchTest {
protected:
    FileList list;
    std::unique_ptr<platform::CodePage> utf8 = platform::makeUtf8CodePage();
};

TEST_F(AddFolderTest, AddsEveryFileWithItsPathAndFormat) {
    writeFile(root / "x.FLAC", "");
    makeFolder(root / "sub");
    writeFile(root / "sub/y.mp3", "");
    list.append({"/earlier.mp3", "/earlier.mp3", "MP3"});
    host.folderAnswers.push_back(root.path());

    std::vector<std::string> seenCaptions;
    host.onEvents = [&] { seenCaptions.push_back(list.placeholderCaption()); };
    AddFolder(list, host, *utf8);

    EXPECT_EQ(host.browseCaptions, std::vector<std::string>{"Please select a folder:"});
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(1).queuePath, root / "x.FLAC");
    EXPECT_EQ(list.at(1).fileNameCell, root / "x.FLAC");
    EXPECT_EQ(list.at(1).formatCell, "FLAC");
    EXPECT_EQ(list.at(2).queuePath, root / "sub/y.mp3");
    EXPECT_EQ(list.at(2).formatCell, "MP3");
    // The search ran under the "Searching Files..." caption; the usual one is back afterwards.
    ASSERT_FALSE(seenCaptions.empty());
    EXPECT_EQ(seenCaptions.front(), kSearchingCaption);
    EXPECT_EQ(list.placeholderCaption(), kDropCaption);
    EXPECT_FALSE(list.placeholderVisible());
}

TEST_F(AddFolderTest, CancelOrEmptyFolderAddsNothing) {
    makeFolder(root / "empty");
    for (const auto& answer : {std::optional<std::string>(), std::optional(root / "empty")}) {
        for (int before : {0, 1}) {
            FileList fresh;
            if (before == 1) {
                fresh.append({"/a.mp3", "/a.mp3", "MP3"});
                fresh.setPlaceholderVisible(false);
            }
            host.folderAnswers.push_back(answer);
            AddFolder(fresh, host, *utf8);
            EXPECT_EQ(fresh.count(), before);
            EXPECT_EQ(fresh.placeholderVisible(), before == 0);
            EXPECT_EQ(fresh.placeholderCaption(), kDropCaption);
        }
    }
}

} // namespace
} // namespace sonvark::filelist
