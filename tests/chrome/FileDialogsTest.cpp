/*
 * Drives FileDialogs and browseForFolder against a TestHost that records each dialog request and
 * answers from queues the test fills. A dialog with no queued answer behaves as cancelled. The
 * tests cover the defaults of a new instance, and that a cancel or an overlong name leaves the
 * fields as they were. They also cover how one path, several paths and the multi-select buffer
 * read back, how filter text splits into pairs, and the colour and folder dialogs.
 */
#include "chrome/FileDialogs.h"
#include "chrome/BrowseForFolder.h"

#include "../support/TestHost.h"

#include <gtest/gtest.h>

namespace sonvark::chrome {
namespace {

// Each test gets a fresh host with the dialogs bound to it, so recorded requests and queued
// answers never carry over between tests.
class FileDialogsTest : public ::testing::Test {
protected:
    test::TestHost host;
    FileDialogs dialogs{host};
};

TEST_F(FileDialogsTest, NewInstanceOffersAllFilesAndTheSystemCaption) {
    EXPECT_EQ(dialogs.Flags, 0u);
    EXPECT_EQ(dialogs.FilterIndex, 1);
    EXPECT_EQ(dialogs.MaxFileSize, 256);
    EXPECT_EQ(dialogs.color(), 12632256u);
    EXPECT_FALSE(dialogs.showOpen());
    ASSERT_EQ(host.fileDialogs.size(), 1u);
    const auto& request = host.fileDialogs[0];
    EXPECT_EQ(request.kind, FileDialogRequest::Kind::Open);
    EXPECT_EQ(request.filters,
              (std::vector<std::pair<std::string, std::string>>{{"All files (*.*)", "*.*"}}));
    // FilterIndex 1 on the object arrives as selectedFilter 0 in the request.
    EXPECT_EQ(request.selectedFilter, 0);
    EXPECT_EQ(request.title, "");
    EXPECT_EQ(request.defaultExtension, "");
}

TEST_F(FileDialogsTest, CancelLeavesEveryField) {
    dialogs.FileName = "start.mp3";
    dialogs.Title = "old";
    EXPECT_FALSE(dialogs.showSave());
    EXPECT_EQ(host.fileDialogs.at(0).kind, FileDialogRequest::Kind::Save);
    EXPECT_EQ(host.fileDialogs.at(0).initialName, "start.mp3");
    EXPECT_EQ(dialogs.FileName, "start.mp3");
    EXPECT_EQ(dialogs.Title, "old");
    EXPECT_FALSE(dialogs.lastError());
}

TEST_F(FileDialogsTest, ReadBackOfOneFile) {
    struct Case {
        std::uint32_t flags;
        const char* fileTitle;
        const char* title;
    };
    // Without kOfnNoValidate, both FileTitle and Title take the picked file's name, b.mp3. With
    // it, FileTitle is left empty and Title keeps "old". Flags come back as they were set in both
    // cases.
    const Case cases[] = {{0, "b.mp3", "b.mp3"}, {kOfnNoValidate, "", "old"}};
    for (const auto& c : cases) {
        dialogs.Flags = c.flags;
        dialogs.Title = "old";
        host.fileDialogAnswers.push_back(std::vector<std::string>{"/music/a/b.mp3"});
        ASSERT_TRUE(dialogs.showOpen());
        EXPECT_EQ(dialogs.FileName, "/music/a/b.mp3");
        EXPECT_EQ(dialogs.FileTitle, c.fileTitle);
        EXPECT_EQ(dialogs.Title, c.title);
        EXPECT_EQ(dialogs.Flags, c.flags);
    }
}

TEST_F(FileDialogsTest, MultipleSelectionGivesTheRawBuffer) {
    dialogs.Flags = kOfnAllowMultiSelect;
    dialogs.FileTitle = "old";
    host.fileDialogAnswers.push_back(std::vector<std::string>{"/m/a.mp3", "/m/b.mp3"});
    ASSERT_TRUE(dialogs.showOpen());
    EXPECT_TRUE(host.fileDialogs.at(0).allowMultiple);
    // Under multi-select, FileName is the whole MaxFileSize buffer, 256 by default. It holds the
    // folder, then each name, each ending in a NUL, then one more NUL, and zeros to the end.
    ASSERT_EQ(dialogs.FileName.size(), 256u);
    const std::string items("/m\0a.mp3\0b.mp3\0\0", 16);
    EXPECT_EQ(dialogs.FileName.substr(0, 16), items);
    EXPECT_EQ(dialogs.FileName.find_first_not_of('\0', 16), std::string::npos);
    // A multi-select answer empties FileTitle rather than leaving "old".
    EXPECT_EQ(dialogs.FileTitle, "");

    // The buffer is counted in UTF-16 units: the three-byte UTF-8 character is one unit, so
    // utf16Length is 256 while the byte size is larger.
    host.fileDialogAnswers.push_back(std::vector<std::string>{"/m/\xe6\xad\x8c.mp3"});
    ASSERT_TRUE(dialogs.showOpen());
    EXPECT_EQ(utf16Length(dialogs.FileName), 256);
    EXPECT_EQ(dialogs.FileName.substr(0, 11), std::string("/m/\xe6\xad\x8c.mp3\0", 11));
}

// The buffer the dialog filled reads back as the picked paths: several from their folder (the
// root folder too), or one whole path, and a selection far beyond one path's length fits.
TEST_F(FileDialogsTest, SelectedFilesReadTheBufferBackAsFullPaths) {
    using Paths = std::vector<std::string>;
    const std::string longName(200, 'n');
    Paths many;
    for (int i = 0; i < 40; ++i) {
        many.push_back("/music/album/" + longName + std::to_string(i) + ".mp3");
    }
    const Paths cases[] = {
        {"/m/a.mp3", "/m/b.mp3"},
        {"/a.mp3", "/b c.mp3"},
        {"/m/only.mp3"},
        many,
    };
    for (const auto& picked : cases) {
        dialogs.Flags = kOfnAllowMultiSelect;
        // kLongestSelection widens the buffer so that forty paths of over 200 characters each fit.
        // selectedFiles must rebuild every full path from the folder and the names, including when
        // the folder is the root.
        dialogs.MaxFileSize = kLongestSelection;
        host.fileDialogAnswers.push_back(picked);
        ASSERT_TRUE(dialogs.showOpen()) << picked.front();
        EXPECT_EQ(FileDialogs::selectedFiles(dialogs.FileName), picked);
    }
}

TEST_F(FileDialogsTest, LongNamesFailWithoutADialog) {
    struct Case {
        std::string fileName;
        std::string initDir;
        bool shown;
    };
    const std::string exactly256(256, 'x');
    // 256 characters are accepted and 257 are not. An overlong FileName or InitDir fails with
    // NameTooLong before any dialog is requested, and FileName is kept. At 256 the dialog is shown
    // and simply cancelled, leaving no error.
    const Case cases[] = {
        {std::string(257, 'x'), "", false},
        {"", std::string(257, 'd'), false},
        {exactly256, exactly256, true},
    };
    for (const auto& c : cases) {
        host.fileDialogs.clear();
        dialogs.FileName = c.fileName;
        dialogs.InitDir = c.initDir;
        EXPECT_FALSE(dialogs.showOpen());
        EXPECT_EQ(host.fileDialogs.size(), c.shown ? 1u : 0u);
        EXPECT_EQ(dialogs.lastError(),
                  c.shown ? std::nullopt : std::optional(DialogError::NameTooLong));
        EXPECT_EQ(dialogs.FileName, c.fileName);
    }
}

TEST_F(FileDialogsTest, ChosenPathThatDoesNotFitTheBufferFails) {
    // A picked path must fit the buffer together with its NUL: 256 characters fail with
    // ResultTooLong and empty FileName, while 255 fit.
    host.fileDialogAnswers.push_back(std::vector<std::string>{"/" + std::string(255, 'x')});
    EXPECT_FALSE(dialogs.showOpen());
    EXPECT_EQ(dialogs.lastError(), DialogError::ResultTooLong);
    EXPECT_EQ(dialogs.FileName, "");
    host.fileDialogAnswers.push_back(std::vector<std::string>{"/" + std::string(254, 'x')});
    EXPECT_TRUE(dialogs.showOpen());
    EXPECT_EQ(dialogs.FileName.size(), 255u);

    // A caller may ask for a buffer as long as the longest Linux path, NUL included.
    dialogs.MaxFileSize = kLongestPath;
    // With MaxFileSize at kLongestPath, 4095 characters fit and 4096 fail the same way.
    host.fileDialogAnswers.push_back(std::vector<std::string>{"/" + std::string(4094, 'x')});
    EXPECT_TRUE(dialogs.showOpen());
    EXPECT_EQ(dialogs.FileName.size(), 4095u);
    host.fileDialogAnswers.push_back(std::vector<std::string>{"/" + std::string(4095, 'x')});
    EXPECT_FALSE(dialogs.showOpen());
    EXPECT_EQ(dialogs.lastError(), DialogError::ResultTooLong);
}

TEST(FileDialogsFilter, PairsEndAtTheFirstEmptyItem) {
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Items are taken two at a time, and an odd item left over is dropped. The first empty item
    // ends the list along with the pair it belongs to, so "A||B|*.b" gives no pairs at all.
    EXPECT_EQ(FileDialogs::filterPairs("A|*.a|B|*.b"), (Pairs{{"A", "*.a"}, {"B", "*.b"}}));
    EXPECT_EQ(FileDialogs::filterPairs("A|*.a|B"), (Pairs{{"A", "*.a"}}));
    EXPECT_EQ(FileDialogs::filterPairs("A||B|*.b"), Pairs{});
    EXPECT_EQ(FileDialogs::filterPairs(""), Pairs{});
}

TEST_F(FileDialogsTest, ColorWritesAndTheColourDialog) {
    host.systemColorValue = 0x00D4D0C8;
    // This value reads back as the host's system colour, while 0x00123456 is stored and read back
    // as given.
    dialogs.setColor(static_cast<std::int32_t>(0x8000000F));
    EXPECT_EQ(dialogs.color(), 0x00D4D0C8u);
    dialogs.setColor(0x00123456);
    EXPECT_EQ(dialogs.color(), 0x00123456u);

    // No colour answer is queued, so the dialog counts as cancelled and the colour stays as it
    // was.
    EXPECT_FALSE(dialogs.showColor()); // cancelled
    EXPECT_EQ(dialogs.color(), 0x00123456u);
    host.colorAnswers.push_back(0x000000FFu);
    EXPECT_TRUE(dialogs.showColor());
    EXPECT_EQ(dialogs.color(), 0x000000FFu);
}

TEST(BrowseForFolder, AsksWithItsCaptionAndGivesThe8BitForm) {
    test::TestHost host;
    // Folders come back in UTF-8. A name Windows-1252 can hold comes back unchanged, while a
    // character it lacks becomes "?". No answer gives nullopt, and all three calls show the same
    // caption.
    const auto cp1252 = platform::makeWindows1252CodePage();
    host.folderAnswers.push_back(std::nullopt);
    host.folderAnswers.push_back(std::string("/music/caf\xc3\xa9"));
    host.folderAnswers.push_back(std::string("/music/\xe6\xad\x8c"));
    EXPECT_EQ(browseForFolder(host, *cp1252), std::nullopt);
    EXPECT_EQ(browseForFolder(host, *cp1252), "/music/caf\xc3\xa9");
    EXPECT_EQ(browseForFolder(host, *cp1252), "/music/?");
    EXPECT_EQ(host.browseCaptions, std::vector<std::string>(3, "Please select a folder:"));
}

} // namespace
} // namespace sonvark::chrome
