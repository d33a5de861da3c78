/*
 * Tests folderExists and selectOutputFolder on a real temporary folder. The folder holds a plain
 * folder, a folder whose name has a character Windows-1252 lacks, and a file. A folder counts only
 * when it is a directory reachable through its 8-bit name. selectOutputFolder asks the host to
 * browse, keeps a reachable choice and otherwise returns the default folder. It shows one message
 * when it falls back from an unreachable choice, or from a cancel while the default is missing.
 */
#include "chrome/OutputFolderSelection.h"

#include "../support/TemporaryFolder.h"
#include "../support/TestHost.h"

#include <gtest/gtest.h>

namespace sonvark::chrome {
namespace {

using test::makeFolder;
using test::TemporaryFolder;
using test::writeFile;

const std::string kSong = "\xe6\xad\x8c"; // a character Windows-1252 lacks

class OutputFolderSelectionTest : public ::testing::Test {
protected:
    OutputFolderSelectionTest() {
        makeFolder(root / "chosen");
        makeFolder(root / ("music" + kSong));
        writeFile(root / "file", "");
    }

    TemporaryFolder root;
    std::string defaultFolder = root / "output";
    std::unique_ptr<platform::CodePage> cp1252 = platform::makeWindows1252CodePage();
    test::TestHost host;
};

TEST_F(OutputFolderSelectionTest, FolderExistsOnlyForFoldersItsEightBitFormNames) {
    EXPECT_TRUE(folderExists(root / "chosen", *cp1252));
    EXPECT_TRUE(folderExists("/", *cp1252));
    EXPECT_FALSE(folderExists(root / "file", *cp1252));
    EXPECT_FALSE(folderExists(root / "missing", *cp1252));
    // The folder is on disk, but its name has no Windows-1252 form; the UTF-8 code page reaches
    // it.
    EXPECT_FALSE(folderExists(root / ("music" + kSong), *cp1252));
    EXPECT_TRUE(folderExists(root / ("music" + kSong), *platform::makeUtf8CodePage()));
}

TEST_F(OutputFolderSelectionTest, SelectionKeepsAReachableFolderOrFallsBack) {
    struct Case {
        std::optional<std::string> browsed;
        bool defaultExists;
        std::string result;
        bool message;
    };
    // A cancel falls back without a message when the default exists and with one when it does not.
    // An unreachable choice falls back with the message either way.
    const Case cases[] = {
        {root / "chosen", false, root / "chosen", false},
        {std::string("/"), false, "/", false},
        {root / ("music" + kSong), true, defaultFolder, true},
        {root / "missing", true, defaultFolder, true},
        {std::nullopt, true, defaultFolder, false},
        {std::nullopt, false, defaultFolder, true},
    };
    for (const auto& c : cases) {
        // Results are ignored: mkdir on an existing folder or rmdir on a missing one fails and
        // leaves the wanted state in place.
        if (c.defaultExists) {
            ::mkdir(defaultFolder.c_str(), 0755);
        } else {
            ::rmdir(defaultFolder.c_str());
        }
        host.messages.clear();
        host.folderAnswers.push_back(c.browsed);
        EXPECT_EQ(selectOutputFolder(host, *cp1252, defaultFolder), c.result);
        ASSERT_EQ(host.messages.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(host.messages[0].text, "The path has unknown characters.\r\nChanged to the "
                                             "default path " +
                                                 defaultFolder + ".");
            EXPECT_EQ(host.messages[0].title, "Path");
            EXPECT_EQ(host.messages[0].icon, MessageIcon::None);
        }
        // The default folder is neither made nor removed by the selection.
        EXPECT_EQ(folderExists(defaultFolder, *cp1252), c.defaultExists);
    }
}

} // namespace
} // namespace sonvark::chrome
