#include "platform/FileSystem.h"
#include "platform/MoveIntoPlace.h"

#include "WindowsTestFolder.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace sonvark::platform {
namespace {

std::string contentOf(const std::string& path) {
    const auto bytes = readFileStart(path, 100);
    return bytes ? *bytes : std::string("(unreadable)");
}

// Windows renames onto an existing name only when asked to: a complete piece must still replace
// the older piece of its name, and a missing source must say so in the system's own words.
TEST(MoveIntoPlaceWindowsTest, ReplacesAnOlderFileAndOtherwiseChangesNothing) {
    const testing::WindowsTestFolder tmp;
    const std::string source = tmp / ".sonvark-1-Łódź00000.mp3";
    const std::string target = tmp / "Łódź00000.mp3";
    ASSERT_TRUE(replaceFileContents(target, "older, longer"));
    ASSERT_TRUE(replaceFileContents(source, "complete"));

    EXPECT_TRUE(moveIntoPlace(source, target));
    EXPECT_EQ(contentOf(target), "complete");
    EXPECT_FALSE(pathExists(source));

    EXPECT_EQ(moveIntoPlace(source, target), Done{SystemError{ERROR_FILE_NOT_FOUND}});
    EXPECT_EQ(contentOf(target), "complete");
}

} // namespace
} // namespace sonvark::platform
