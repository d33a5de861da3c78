/*
 * Checks adding a folder tree to the file list in two ways: one call that asks the host for a
 * folder, and stepwise FolderAdding work driven by the window. Found files are appended after any
 * rows already present, each with its path as queue path and shown name and its extension as
 * format. While stepwise work runs, the placeholder caption reads the searching text. Once the
 * last step returns false, the drop caption is back and the placeholder is hidden. What the
 * searches leave out is gathered into one SearchReport, and searchReportMessage turns it into a
 * message with a capped length.
 */
#include "filelist/AddFolder.h"
#include "platform/FileSystem.h"

#include "../support/TemporaryFolder.h"
#include "../support/TestHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace sonvark::filelist {
namespace {

using test::makeFolder;
using test::TemporaryFolder;
using test::writeFile;

class AddFolderTest : public ::testing::Test {
protected:
    TemporaryFolder root;
    test::TestHost host;
    FileList list;
    // Most tests pass this UTF-8 code page; the test with a name that is not UTF-8 passes the
    // system code page instead.
    std::unique_ptr<platform::CodePage> utf8 = platform::makeUtf8CodePage();
};

TEST_F(AddFolderTest, AddsEveryFileWithItsPathAndFormat) {
    writeFile(root / "x.FLAC", "");
    makeFolder(root / "sub");
    writeFile(root / "sub/y.mp3", "");
    list.append({"/earlier.mp3", "/earlier.mp3", "MP3"});
    // Queuing this answer makes the host's folder browser return the temporary root, so addFolder
    // searches it without a real dialog.
    host.folderAnswers.push_back(root.path());

    const SearchReport report = addFolder(list, host, *utf8);

    EXPECT_TRUE(report.skippedFolders.empty());
    EXPECT_EQ(host.browseCaptions, std::vector<std::string>{"Please select a folder:"});
    ASSERT_EQ(list.count(), 3);
    // Row 0 is the earlier entry, so the new files start at index 1, with the root's own file
    // before the file in its subfolder.
    EXPECT_EQ(list.at(1).queuePath, root / "x.FLAC");
    EXPECT_EQ(list.at(1).fileNameCell, root / "x.FLAC");
    EXPECT_EQ(list.at(1).formatCell, "FLAC");
    EXPECT_EQ(list.at(2).queuePath, root / "sub/y.mp3");
    EXPECT_EQ(list.at(2).formatCell, "MP3");
    EXPECT_EQ(list.placeholderCaption(), kDropCaption);
    EXPECT_FALSE(list.placeholderVisible());

    // In slices, as the window adds a folder: the search runs under the "Searching Files..."
    // caption, the rows come in only after it, and the usual caption is back at the end.
    FileList sliced;
    FolderAdding adding(sliced, root.path());
    std::vector<std::string> captions;
    // A caption is sampled only after a step that says more is to come; the step that returns
    // false is the one that restores the drop caption.
    while (adding.step()) {
        captions.push_back(sliced.placeholderCaption());
    }
    ASSERT_FALSE(captions.empty());
    for (const std::string& caption : captions) {
        EXPECT_EQ(caption, kSearchingCaption);
    }
    EXPECT_EQ(sliced.queue(), (std::vector<std::string>{root / "x.FLAC", root / "sub/y.mp3"}));
    EXPECT_EQ(sliced.placeholderCaption(), kDropCaption);
    EXPECT_FALSE(sliced.placeholderVisible());
    // Stepping again after the end does nothing and still returns false.
    EXPECT_FALSE(adding.step());
}

// Several folders, as a drop brings them: each tree in turn, in the given order, and what each
// search left out in one report.
TEST_F(AddFolderTest, SeveralFoldersAreSearchedInTurnAndReportTogether) {
    for (const char* folder : {"b", "a"}) {
        makeFolder(root / folder);
        writeFile(root / (std::string(folder) + "/1.mp3"), "");
    }
    // The middle folder does not exist; it goes into the report and does not stop the search of
    // "a" after it.
    FolderAdding adding(list, std::vector<std::string>{root / "b", root / "gone", root / "a"});
    while (adding.step()) {
    }
    EXPECT_EQ(list.queue(), (std::vector<std::string>{root / "b/1.mp3", root / "a/1.mp3"}));
    // takeReport hands over what all three searches left out, here only the missing folder.
    const SearchReport report = adding.takeReport();
    ASSERT_EQ(report.skippedFolders.size(), 1u);
    EXPECT_EQ(report.skippedFolders[0].path, root / "gone");
    EXPECT_EQ(list.placeholderCaption(), kDropCaption);
}

TEST_F(AddFolderTest, ANameThatIsNotUtf8IsQueuedAsItsBytesAndShownWithAReplacement) {
    writeFile(root / "caf\xe9.mp3", "");
    host.folderAnswers.push_back(root.path());
    // With the system code page, the queue keeps the name's raw bytes and the name cell shows
    // U+FFFD for the byte that is not UTF-8.
    EXPECT_TRUE(addFolder(list, host, *platform::makeSystemCodePage()).skippedFolders.empty());
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0).queuePath, root / "caf\xe9.mp3");
    EXPECT_EQ(list.at(0).fileNameCell, root / "caf\uFFFD.mp3");
    EXPECT_EQ(list.at(0).formatCell, "MP3");
}

TEST_F(AddFolderTest, WhatTheSearchLeftOutComesBackForOneMessage) {
    writeFile(root / "a.mp3", "");
    // A FIFO with an audio extension is not queued and comes back in notRegularFiles.
    ASSERT_EQ(::mkfifo((root / "pipe.mp3").c_str(), 0600), 0);
    host.folderAnswers.push_back(root.path());
    const SearchReport report = addFolder(list, host, *utf8);
    EXPECT_EQ(list.queue(), std::vector<std::string>{root / "a.mp3"});
    EXPECT_EQ(report.notRegularFiles,
              (std::vector<NotAdded>{{root / "pipe.mp3", kNotARegularFile}}));

    SearchReport many;
    many.skippedFolders.push_back({"/m/locked", "could not be read: Permission denied"});
    for (int i = 0; i < 25; ++i) {
        many.notRegularFiles.push_back({"/m/p" + std::to_string(i), kNotARegularFile});
    }
    // Skipped folders are listed before files. Of the 26 entries, the folder plus p0 to p18 make
    // 20 lines, and the remaining 6 are summed up as "... and 6 more.".
    const std::string message = searchReportMessage(many);
    // rfind starting at position 0 and returning 0 checks that the message begins with this text.
    EXPECT_EQ(message.rfind("These were not added to the list:\n"
                            "/m/locked: could not be read: Permission denied\n"
                            "/m/p0: not a regular file\n",
                            0),
              0u)
        << message;
    EXPECT_NE(message.find("/m/p18: not a regular file\n... and 6 more."), std::string::npos)
        << message;
}

TEST_F(AddFolderTest, CancelOrEmptyFolderAddsNothing) {
    makeFolder(root / "empty");
    // A cancelled browse (an empty optional) and an empty folder are each tried on an empty list
    // and on a list holding one row.
    for (const auto& answer : {std::optional<std::string>(), std::optional(root / "empty")}) {
        for (int before : {0, 1}) {
            FileList fresh;
            if (before == 1) {
                fresh.append({"/a.mp3", "/a.mp3", "MP3"});
                fresh.setPlaceholderVisible(false);
            }
            host.folderAnswers.push_back(answer);
            EXPECT_TRUE(addFolder(fresh, host, *utf8).skippedFolders.empty());
            EXPECT_EQ(fresh.count(), before);
            // The placeholder keeps its state: visible for the empty list, hidden for the list
            // with a row.
            EXPECT_EQ(fresh.placeholderVisible(), before == 0);
            EXPECT_EQ(fresh.placeholderCaption(), kDropCaption);
        }
    }
}

} // namespace
} // namespace sonvark::filelist
