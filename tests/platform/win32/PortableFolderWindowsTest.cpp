#include "platform/win32/PortableFolder.h"

#include <gtest/gtest.h>

namespace sonvark::platform::win32 {
namespace {

// The marker beside the program wins over the user's folder; without it, or without a known
// program folder, the settings stay in the user's roaming folder.
TEST(PortableFolderWindowsTest, ChoosesTheSettingsFolder) {
    struct Case {
        const char* programFolder;
        bool marker;
        const char* appData;
        const char* expected;
    };
    const Case cases[] = {
        {"D:/Stick/Sonvark", false, "C:/Users/u/AppData/Roaming",
         "C:/Users/u/AppData/Roaming/Sonvark"},
        {"D:/Stick/Sonvark", false, nullptr, "C:/Users/u/AppData/Roaming/Sonvark"},
        {"D:/Stick/Sonvark", false, "", "C:/Users/u/AppData/Roaming/Sonvark"},
        {"D:/Stick/Sonvark", false, "E:/Roaming", "E:/Roaming/Sonvark"},
        {"D:/Stick/Sonvark", true, "C:/Users/u/AppData/Roaming", "D:/Stick/Sonvark"},
        {"D:/Stick/Sonvark", true, nullptr, "D:/Stick/Sonvark"},
        {"D:/", true, "C:/Users/u/AppData/Roaming", "D:/"},
        {"", true, "C:/Users/u/AppData/Roaming", "C:/Users/u/AppData/Roaming/Sonvark"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settingsFolderFor(c.programFolder, c.marker, c.appData, "C:/Users/u"), c.expected)
            << c.programFolder << " marker " << c.marker << " appData "
            << (c.appData == nullptr ? "(unset)" : c.appData);
    }
}

} // namespace
} // namespace sonvark::platform::win32
