/*
 * Tests that the working-file cleanup deletes tmp.wav and tmpfile1.mp3 from a staging folder and
 * leaves every other file. It also checks that a link standing where the staging folder should be
 * is not followed, and that a file that keeps coming back is retried only a bounded number of
 * times. Whatever could not be deleted is reported in leftBehind.
 */
#include "settings/WorkingFileCleanup.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

namespace sonvark::settings {
namespace {

using test::entryExists;
using test::TemporaryFolder;
using test::writeFile;

TEST(WorkingFileCleanup, DeletesBothWorkingFilesAndNothingElse) {
    TemporaryFolder staging;
    writeFile(staging / "tmp.wav", "wave");
    writeFile(staging / "tmpfile1.mp3", "mp3");
    writeFile(staging / "song.tmp", "staged");
    const auto result = deleteWorkingFiles(staging.path());
    EXPECT_TRUE(result.leftBehind.empty());
    EXPECT_FALSE(entryExists(staging / "tmp.wav"));
    EXPECT_FALSE(entryExists(staging / "tmpfile1.mp3"));
    EXPECT_TRUE(entryExists(staging / "song.tmp"));
}

// The staging path is a link to a folder holding its own tmp.wav; that file surviving shows the
// cleanup did not delete through the link.
TEST(WorkingFileCleanup, LinkInPlaceOfTheStagingFolderIsNotFollowed) {
    TemporaryFolder root;
    test::makeFolder(root / "other");
    writeFile(root / "other/tmp.wav", "not ours");
    test::makeLink(root / "other", root / "staging");
    (void)deleteWorkingFiles(root / "staging");
    EXPECT_TRUE(entryExists(root / "other/tmp.wav"));
}

TEST(WorkingFileCleanup, FileThatComesBackIsTriedAgainButNotForEver) {
    TemporaryFolder staging;
    writeFile(staging / "tmp.wav", "wave");
    // A converter that goes on writing the file: it is back after every deletion.
    int tries = 0;
    // With 5 as the try count and a hook that rewrites the file after each deletion, the hook runs
    // exactly five times and the file is reported as left behind.
    const auto result = deleteWorkingFiles(staging.path(), 5, std::chrono::milliseconds(1), [&] {
        ++tries;
        writeFile(staging / "tmp.wav", "more");
    });
    ASSERT_EQ(result.leftBehind.size(), 1u);
    EXPECT_EQ(result.leftBehind[0], staging / "tmp.wav");
    EXPECT_EQ(tries, 5);
}

TEST(WorkingFileCleanup, FileReleasedAfterAFewTriesIsDeleted) {
    TemporaryFolder staging;
    writeFile(staging / "tmp.wav", "wave");
    int writesLeft = 3;
    // The hook recreates the file on its first three calls, then stops; writesLeft ending below
    // zero shows a fourth call happened, after which the deletion held, well inside the 50 allowed
    // tries.
    EXPECT_TRUE(deleteWorkingFiles(staging.path(), 50, std::chrono::milliseconds(1), [&] {
                    if (writesLeft-- > 0) {
                        writeFile(staging / "tmp.wav", "more");
                    }
                }).leftBehind.empty());
    EXPECT_FALSE(entryExists(staging / "tmp.wav"));
    EXPECT_LT(writesLeft, 0);
}

} // namespace
} // namespace sonvark::settings
