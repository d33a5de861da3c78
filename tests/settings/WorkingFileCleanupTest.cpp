#include "settings/WorkingFileCleanup.h"

#include "../platform/TemporaryFolder.h"
#include "../support/TestHost.h"

#include <gtest/gtest.h>

namespace sonvark::settings {
namespace {

using platform::testing::entryExists;
using platform::testing::TemporaryFolder;
using platform::testing::writeFile;

TEST(WorkingFileCleanup, DeletesBothWorkingFilesAndNothingElse) {
    TemporaryFolder staging;
    writeFile(staging / "tmp.wav", "wave");
    writeFile(staging / "tmpfile1.mp3", "mp3");
    writeFile(staging / "song.tmp", "staged");
    test::TestHost host;
    const auto result = deleteWorkingFiles(staging.path(), host);
    EXPECT_TRUE(result.leftBehind.empty());
    EXPECT_FALSE(entryExists(staging / "tmp.wav"));
    EXPECT_FALSE(entryExists(staging / "tmpfile1.mp3"));
    EXPECT_TRUE(entryExists(staging / "song.tmp"));
}

TEST(WorkingFileCleanup, LinkInPlaceOfTheStagingFolderIsNotFollowed) {
    TemporaryFolder root;
    platform::testing::makeFolder(root / "other");
    writeFile(root / "other/tmp.wav", "not ours");
    platform::testing::makeLink(root / "other", root / "staging");
    test::TestHost host;
    // Only the other folder's file matters here, not what the clean-up reports.
    (void)deleteWorkingFiles(root / "staging", host);
    EXPECT_TRUE(entryExists(root / "other/tmp.wav"));
}

TEST(WorkingFileCleanup, FileThatComesBackIsTriedAgainButNotForEver) {
    TemporaryFolder staging;
    writeFile(staging / "tmp.wav", "wave");
    test::TestHost host;
    host.realTimeWaits = false;
    // A converter that goes on writing the file: it is back after every deletion.
    host.onEvents = [&] { writeFile(staging / "tmp.wav", "more"); };
    const auto result = deleteWorkingFiles(staging.path(), host, 5, 1);
    ASSERT_EQ(result.leftBehind.size(), 1u);
    EXPECT_EQ(result.leftBehind[0], staging / "tmp.wav");
    EXPECT_GE(host.processEventsCalls, 5);
}

TEST(WorkingFileCleanup, FileReleasedAfterAFewTriesIsDeleted) {
    TemporaryFolder staging;
    writeFile(staging / "tmp.wav", "wave");
    test::TestHost host;
    host.realTimeWaits = false;
    int writesLeft = 3;
    host.onEvents = [&] {
        if (writesLeft-- > 0) {
            writeFile(staging / "tmp.wav", "more");
        }
    };
    EXPECT_TRUE(deleteWorkingFiles(staging.path(), host).leftBehind.empty());
    EXPECT_FALSE(entryExists(staging / "tmp.wav"));
}

} // namespace
} // namespace sonvark::settings
