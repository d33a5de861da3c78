#include "platform/StagingFolder.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonvark::platform {
namespace {

using testing::entryExists;
using testing::makeFolder;
using testing::makeLink;
using testing::permissionsOf;
using testing::readFile;
using testing::TemporaryFolder;
using testing::writeFile;

class StagingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        staging = tmp / "sonvark-staging";
        makeFolder(tmp / "victim");
        writeFile(tmp / "victim/precious.txt", "keep me");
    }

    TemporaryFolder tmp;
    std::string staging;
};

TEST_F(StagingFolderTest, DefaultIsPerUserInTheTemporaryFolder) {
    testing::EnvironmentOverride tmpdir("TMPDIR", tmp.path().c_str());
    EXPECT_EQ(defaultStagingFolder(), tmp / ("sonvark-" + std::to_string(::getuid())));
}

TEST_F(StagingFolderTest, CreatesAPrivateFolderAndKeepsAnExistingOne) {
    const mode_t oldMask = ::umask(0);
    const StagingState created = prepareStagingFolder(staging);
    ::umask(oldMask);

    EXPECT_EQ(created, StagingState::Ready);
    EXPECT_EQ(permissionsOf(staging), 0700u);

    writeFile(staging + "/tmp.wav", "staged");
    EXPECT_EQ(prepareStagingFolder(staging + "/"), StagingState::Ready);
    EXPECT_EQ(readFile(staging + "/tmp.wav"), "staged");
}

TEST_F(StagingFolderTest, CannotCreateBelowAMissingFolder) {
    EXPECT_EQ(prepareStagingFolder(tmp / "absent/staging"), StagingState::CannotCreate);
    EXPECT_FALSE(entryExists(tmp / "absent"));
}

TEST_F(StagingFolderTest, OpensUpItsOwnClosedFolderForItsOwner) {
    makeFolder(staging);
    ::chmod(staging.c_str(), 0500);
    EXPECT_EQ(prepareStagingFolder(staging), StagingState::Ready);
    EXPECT_EQ(permissionsOf(staging), 0700u);
}

TEST_F(StagingFolderTest, PlantedLinkIsRefusedAndLeftAlone) {
    makeLink(tmp / "victim", staging);

    EXPECT_EQ(prepareStagingFolder(staging), StagingState::Unsafe);
    clearStagingFolder(staging);

    EXPECT_TRUE(entryExists(staging));
    EXPECT_EQ(readFile(tmp / "victim/precious.txt"), "keep me");
    EXPECT_EQ(permissionsOf(tmp / "victim"), 0755u);
}

TEST_F(StagingFolderTest, FolderOpenToOthersIsRefusedUnchanged) {
    for (const mode_t mode : {0777u, 0755u, 0770u, 0701u}) {
        SCOPED_TRACE(mode);
        makeFolder(staging);
        ::chmod(staging.c_str(), mode);
        EXPECT_EQ(prepareStagingFolder(staging), StagingState::Unsafe);
        EXPECT_EQ(permissionsOf(staging), mode);
        ::rmdir(staging.c_str());
    }
}

TEST_F(StagingFolderTest, FileAtThePathIsRefusedAndLeftAlone) {
    writeFile(staging, "not a folder");
    EXPECT_EQ(prepareStagingFolder(staging), StagingState::Unsafe);
    clearStagingFolder(staging);
    EXPECT_EQ(readFile(staging), "not a folder");
}

TEST_F(StagingFolderTest, FolderOfAnotherUserIsRefusedAndLeftAlone) {
    makeFolder(staging);
    ::chmod(staging.c_str(), 0700);
    writeFile(staging + "/theirs.txt", "theirs");
    const uid_t other = ::getuid() == 0 ? 65534 : 0;
    if (::chown(staging.c_str(), other, static_cast<gid_t>(-1)) != 0) {
        GTEST_SKIP() << "giving a folder to another user needs root";
    }

    EXPECT_EQ(prepareStagingFolder(staging), StagingState::Unsafe);
    clearStagingFolder(staging);

    EXPECT_EQ(readFile(staging + "/theirs.txt"), "theirs");
}

TEST_F(StagingFolderTest, ClearingRemovesOwnFolderButNotWhatItsLinksPointTo) {
    ASSERT_EQ(prepareStagingFolder(staging), StagingState::Ready);
    writeFile(staging + "/tmp.wav", "x");
    makeFolder(staging + "/nested");
    makeLink(tmp / "victim", staging + "/nested/link");

    int calls = 0;
    clearStagingFolder(staging, [&] { ++calls; });

    EXPECT_FALSE(entryExists(staging));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(readFile(tmp / "victim/precious.txt"), "keep me");

    clearStagingFolder(staging); // missing: nothing to do
    EXPECT_EQ(prepareStagingFolder(staging), StagingState::Ready);
}

} // namespace
} // namespace sonvark::platform
