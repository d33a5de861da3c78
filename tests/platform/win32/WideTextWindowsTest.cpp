#include "platform/win32/WideText.h"

#include <gtest/gtest.h>

namespace sonvark::platform::win32 {
namespace {

// Paths are kept with "/" inside Sonvark; a Windows window shows them with "\", letters outside
// ASCII whole.
TEST(WideTextWindowsTest, ShownPathsHaveTheSystemsSeparators) {
    struct Case {
        const char* path;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {"C:/Music/Łódź 'Tön' 100%.wav", L"C:\\Music\\\u0141\u00f3d\u017a 'T\u00f6n' 100%.wav"},
        {"//server/share/a.wav", L"\\\\server\\share\\a.wav"},
        {"C:/", L"C:\\"},
        {"song.flac", L"song.flac"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownPath(c.path), c.shown) << c.path;
    }
}

} // namespace
} // namespace sonvark::platform::win32
