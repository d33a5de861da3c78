#include "filelist/AddFileByDialog.h"
#include "filelist/DropHandling.h"

#include "../platform/TemporaryFolder.h"
#include "../support/TestHost.h"

#include <gtest/gtest.h>

namespace sonvark::filelist {
namespace {

using platform::testing::makeFolder;
using platform::testing::readFile;
using platform::testing::TemporaryFolder;
using platform::testing::writeFile;

const std::string kSong = "\xe6\xad\x8c"; // a character Windows-1252 lacks

// The three ways files join the list from outside, on a system whose 8-bit code page is
// Windows-1252, so that some names cannot be carried and are staged.
class AddingFilesTest : public ::testing::Test {
protected:
    AddingFilesTest() {
        makeFolder(root / "music");
        writeFile(plain, "plain");
        writeFile(foreign, "foreign");
    }

    TemporaryFolder root;
    std::string plain = root / "music/song.flac";
    std::string foreign = root / ("music/a" + kSong + ".mp3");
    std::unique_ptr<platform::CodePage> cp1252 = platform::makeWindows1252CodePage();
    PathStaging staging{root / "staging", *cp1252, [] { return std::string("20240131-235959"); }};
    test::TestHost host;
    chrome::CommonDlgsW dialogs{host};
    FileList list;
};

TEST_F(AddingFilesTest, DialogOffersTheMediaFilterAndAddsThePickedFile) {
    dialogs.FileName = "leftover";
    host.fileDialogAnswers.push_back(std::vector<std::string>{plain});
    AddFileByDialog(list, dialogs, staging);

    ASSERT_EQ(host.fileDialogs.size(), 1u);
    const auto& request = host.fileDialogs[0];
    EXPECT_EQ(request.title, "Open Files");
    EXPECT_EQ(request.initialName, "");
    EXPECT_EQ(request.selectedFilter, 0);
    EXPECT_FALSE(request.allowMultiple);
    ASSERT_EQ(request.filters.size(), 17u);
    EXPECT_EQ(request.filters.front(),
              (std::pair<std::string, std::string>{"MP3 Audio(*.mp3)", "*.mp3"}));
    EXPECT_EQ(request.filters[14],
              (std::pair<std::string, std::string>{"Real Video(*.rm)", "*.rm"}));
    EXPECT_EQ(request.filters.back(),
              (std::pair<std::string, std::string>{"All Media Formats(*.*)", "*.*"}));

    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0).queuePath, plain);
    EXPECT_EQ(list.at(0).fileNameCell, plain);
    EXPECT_EQ(list.at(0).formatCell, "LAC");
    EXPECT_FALSE(list.placeholderVisible());
}

TEST_F(AddingFilesTest, DialogStagesANameTheCodePageCannotCarry) {
    for (int i = 0; i < 2; ++i) {
        host.fileDialogAnswers.push_back(std::vector<std::string>{foreign});
        AddFileByDialog(list, dialogs, staging);
    }
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).queuePath, root / "staging/a .tmp");
    EXPECT_EQ(list.at(1).queuePath, root / "staging/a  (2).tmp");
    EXPECT_EQ(list.at(0).fileNameCell, root / "music/a .mp3");
    EXPECT_EQ(list.at(0).formatCell, "MP3");
    EXPECT_EQ(readFile(list.at(1).queuePath), "foreign");
}

TEST_F(AddingFilesTest, CancelledOrFailedDialogChangesNothing) {
    AddFileByDialog(list, dialogs, staging); // no answer: cancelled
    host.fileDialogAnswers.push_back(std::vector<std::string>{"/" + std::string(300, 'x')});
    AddFileByDialog(list, dialogs, staging); // too long for the dialog's buffer
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.placeholderVisible());
}

TEST_F(AddingFilesTest, DropOnOverlayStagesWhereNeededAndLabelsFromTheFullName) {
    const std::vector<std::string> dropped = {plain, foreign, plain};
    DropOnOverlay(list, dropped, host, staging);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(0).queuePath, plain);
    EXPECT_EQ(list.at(0).formatCell, "LAC");
    EXPECT_EQ(list.at(1).queuePath, root / "staging/a .tmp");
    EXPECT_EQ(list.at(1).fileNameCell, root / "music/a .mp3");
    EXPECT_EQ(list.at(1).formatCell, "MP3");
    EXPECT_EQ(list.at(2).queuePath, plain);
    EXPECT_FALSE(list.placeholderVisible());
}

TEST_F(AddingFilesTest, DropOnListViewTakesNamesAsTheyCome) {
    DropOnListView(list, {foreign, plain, plain}, host);
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.at(0).queuePath, foreign);
    EXPECT_EQ(list.at(0).fileNameCell, foreign);
    EXPECT_EQ(list.at(0).formatCell, "MP3");
    EXPECT_EQ(list.at(2).queuePath, plain);
    EXPECT_FALSE(list.placeholderVisible());
}

TEST_F(AddingFilesTest, DropWithoutFilesLeavesThePlaceholder) {
    DropOnOverlay(list, {}, host, staging);
    DropOnListView(list, {}, host);
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.placeholderVisible());
}

} // namespace
} // namespace sonvark::filelist
