#include "platform/FileSystem.h"
#include "platform/HiddenFolder.h"
#include "platform/MoveIntoPlace.h"
#include "platform/win32/WideText.h"

#include "WindowsTestFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace sonvark::platform {
namespace {

DWORD attributesOf(const std::string& path) {
    return GetFileAttributesW(win32::systemPath(path).c_str());
}

// Makes the file anew as the converter does (CREATE_ALWAYS with ordinary attributes), which
// fails on a file that carries the hidden attribute.
bool createAlways(const std::string& path) {
    HANDLE file = CreateFileW(win32::systemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    CloseHandle(file);
    return true;
}

// On Windows a leading dot hides nothing; the folder for the temporaries carries the hidden
// attribute instead, while a piece made in it, and moved from it into place, is an ordinary
// file that the converter can make anew. The folder goes only once it is empty.
TEST(HiddenFolderWindowsTest, HidesTheFolderNotWhatIsMadeInItAndGoesOnlyWhenEmpty) {
    EXPECT_FALSE(leadingDotHidesNames());
    const testing::WindowsTestFolder tmp;
    const std::string folder = tmp / ".sonvark-1-1";
    ASSERT_TRUE(createHiddenFolder(folder));
    const DWORD attributes = attributesOf(folder);
    ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_NE(attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(createHiddenFolder(folder), Done{SystemError{ERROR_ALREADY_EXISTS}});

    const std::string piece = joinPath(folder, "Łódź00000.mp3");
    ASSERT_TRUE(createAlways(piece));
    ASSERT_TRUE(createAlways(piece)) << "a piece in the folder cannot be made anew";
    EXPECT_EQ(attributesOf(piece) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_FALSE(removeEmptyFolder(folder)) << "a folder holding a piece was removed";
    EXPECT_TRUE(pathExists(piece));

    const std::string placed = tmp / "Łódź00000.mp3";
    ASSERT_TRUE(moveIntoPlace(piece, placed));
    EXPECT_EQ(attributesOf(placed) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_TRUE(removeEmptyFolder(folder));
    EXPECT_FALSE(pathExists(folder));
    EXPECT_TRUE(pathExists(placed));
    EXPECT_FALSE(removeEmptyFolder(folder));
}

} // namespace
} // namespace sonvark::platform
