#include "platform/DeleteFolderTree.h"
#include "platform/FileSystem.h"
#include "platform/win32/WideText.h"

#include "WindowsTestFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace sonvark::platform {
namespace {

// Paths longer than the old MAX_PATH of 260 characters work throughout, through the long-path
// prefix, and Sonvark's "/" separators are taken as the system's own.
TEST(FileSystemWindowsTest, LongPathsAndForwardSlashesWork) {
    const testing::WindowsTestFolder tmp;
    std::string folder = tmp.path();
    const std::string level(60, 'x');
    for (int depth = 0; depth < 6; ++depth) {
        folder = joinPath(folder, level + std::to_string(depth));
        ASSERT_TRUE(createFolder(folder)) << folder.size();
    }
    ASSERT_GT(folder.size(), 300u);
    const std::string file = joinPath(folder, "Łódź 'Tön' 100%.txt");
    ASSERT_TRUE(replaceFileContents(file, "seven!!"));
    EXPECT_EQ(fileSize(file), std::uint64_t{7});
    EXPECT_TRUE(isRegularFile(file));
    const FolderListing listing = listFolder(folder);
    ASSERT_TRUE(listing.complete());
    ASSERT_EQ(listing.entries.size(), 1u);
    EXPECT_EQ(listing.entries[0].name, "Łódź 'Tön' 100%.txt");
    EXPECT_EQ(listing.entries[0].kind, EntryKind::File);
    // A folder named with a separator at its end, as the engine names the pieces' folder, is
    // listed alike.
    const FolderListing withSeparator = listFolder(folder + "/");
    ASSERT_TRUE(withSeparator.complete());
    ASSERT_EQ(withSeparator.entries.size(), 1u);
    EXPECT_EQ(withSeparator.entries[0].name, listing.entries[0].name);
    EXPECT_EQ(withSeparator.entries[0].identity, listing.entries[0].identity);

    ASSERT_TRUE(copyFileReplace(file, joinPath(folder, "copy.txt")));
    EXPECT_EQ(readFileStart(joinPath(folder, "copy.txt"), 100), std::string("seven!!"));
    EXPECT_EQ(fileIdentity(file), fileIdentity(file));
    EXPECT_NE(*fileIdentity(file), *fileIdentity(joinPath(folder, "copy.txt")));

    const std::string top = joinPath(tmp.path(), level + "0");
    deleteFolderTree(top);
    EXPECT_FALSE(pathExists(top));
}

TEST(FileSystemWindowsTest, FailuresSayWhy) {
    const testing::WindowsTestFolder tmp;
    ASSERT_TRUE(createFolder(tmp / "folder"));
    EXPECT_EQ(createFolder(tmp / "folder"), Done{SystemError{ERROR_ALREADY_EXISTS}});
    EXPECT_EQ(createFolder(tmp / "absent/child"), Done{SystemError{ERROR_PATH_NOT_FOUND}});
    EXPECT_FALSE(deleteFile(tmp / "folder"));
    EXPECT_TRUE(isDirectory(tmp / "folder"));
    EXPECT_FALSE(fileSize(tmp / "folder"));
    EXPECT_FALSE(fileSize(tmp / "missing"));
    EXPECT_FALSE(listFolder(tmp / "missing").complete());
    EXPECT_FALSE(copyFileReplace(tmp / "folder", tmp / "target"));
    EXPECT_FALSE(pathExists(tmp / "target"));
    // The system's text, without the full stop and line end it brings along.
    const std::string text = SystemError{ERROR_FILE_NOT_FOUND}.text();
    EXPECT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of(".\r\n"), std::string::npos) << text;

    // A read-only file is deleted as on Linux, where only the folder decides.
    ASSERT_TRUE(replaceFileContents(tmp / "read-only.txt", "x"));
    ASSERT_TRUE(SetFileAttributesW(win32::systemPath(tmp / "read-only.txt").c_str(),
                                   FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(deleteFile(tmp / "read-only.txt"));
    EXPECT_FALSE(pathExists(tmp / "read-only.txt"));
}

} // namespace
} // namespace sonvark::platform
