#include "base/ConverterCodePage.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace sonvark {
namespace {

using test::TemporaryFolder;
using test::writeFile;

const std::string kPolish = "\xc5\x81\xc3\xb3"
                            "d\xc5\xba 'T\xc3\xb6n' 100%.wav";

// Which code page names reach the converter through: the system's where it keeps every path, the
// wide converter's where the marker says the converter reads its command line wide, and the
// system's 8-bit one otherwise.
TEST(ConverterCodePage, FollowsTheSystemAndTheMarkerBesideTheConverter) {
    struct Case {
        std::string system;
        bool marker;
        bool keepsPolishName;
    };
    const std::vector<Case> cases = {
        {"UTF-8", false, true},
        {"UTF-8", true, true},
        {"Windows-1252", false, false},
        {"Windows-1252", true, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.system + (entry.marker ? " with marker" : ""));
        TemporaryFolder folder;
        const std::string converter = folder / "conv";
        writeFile(converter, "");
        if (entry.marker) {
            writeFile(wideCommandLineMarker(converter), "reads wide");
        }
        auto system = entry.system == "UTF-8" ? platform::makeUtf8CodePage()
                                              : platform::makeWindows1252CodePage();
        const auto chosen = converterCodePage(converter, std::move(system));
        EXPECT_EQ(chosen->carriesPath("/music/" + kPolish), entry.keepsPolishName);
        EXPECT_EQ(chosen->eightBitForm(kPolish) == kPolish, entry.keepsPolishName);
    }
}

TEST(ConverterCodePage, TheMarkerLiesBesideTheConverter) {
    EXPECT_EQ(wideCommandLineMarker("/prog/data/conv"), "/prog/data/conv.wide-command-line");
}

// The wide converter's code page: Unicode passes whole and its output is read as UTF-8; bytes
// that are not Unicode cannot be widened, and a path of 260 UTF-16 units or more cannot be
// opened without the long-path prefix, which this converter does not add.
TEST(WideConverterCodePage, CarriesUnicodeNamesWithinTheConvertersReach) {
    const auto wide = platform::makeWideConverterCodePage();
    struct Case {
        std::string path;
        bool carried;
    };
    const std::string emoji = "\xf0\x9f\x8e\xb5"; // two UTF-16 units
    const std::vector<Case> cases = {
        {"C:/music/" + kPolish, true},
        {"C:/" + std::string(256, 'a'), true},          // 259 units, the zero makes 260
        {"C:/" + std::string(257, 'a'), false},         // 260 units
        {"C:/" + std::string(255, 'a') + emoji, false}, // 260 units through the emoji
        {"C:/" + std::string(254, 'a') + emoji, true},
        {"C:/caf\xe9.mp3", false},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.path);
        EXPECT_EQ(wide->carriesPath(entry.path), entry.carried);
    }
    EXPECT_EQ(wide->eightBitForm(kPolish), kPolish);
    EXPECT_EQ(wide->eightBitForm("caf\xe9"), "caf?");
    EXPECT_EQ(wide->decode("\xc5\x81\xc3\xb3"
                           "d\xc5\xba: Invalid data"),
              "\xc5\x81\xc3\xb3"
              "d\xc5\xba: Invalid data");
    EXPECT_FALSE(wide->keepsEveryPath());
}

} // namespace
} // namespace sonvark
