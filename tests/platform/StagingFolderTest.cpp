/*
 * Checks how the staging folder for temporary converter output is picked, made private, refused
 * and cleared, all inside a throwaway folder. Each unsafe case (a planted link, a plain file, a
 * folder open to others or owned by someone else) must come back as Unsafe and be left exactly as
 * it was. chooseStagingFolder builds on prepareStagingFolder: an own private folder is kept as
 * Preferred, while a refused path leads to a fresh Substitute. clearStagingFolder removes a folder
 * and emptyStagingFolder keeps it, and neither follows links.
 */
#include "platform/StagingFolder.h"
#include "../support/TemporaryFolder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sonvark::platform {
namespace {

using test::entryExists;
using test::makeFolder;
using test::makeLink;
using test::permissionsOf;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

class StagingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        staging = tmp / "sonvark-staging";
        // The victim folder with its known file lets every test check that nothing reached through
        // a link or a refused path was changed.
        makeFolder(tmp / "victim");
        writeFile(tmp / "victim/precious.txt", "keep me");
    }

    TemporaryFolder tmp;
    std::string staging;
};

TEST_F(StagingFolderTest, DefaultIsPerUserInTheTemporaryFolder) {
    test::EnvironmentOverride tmpdir("TMPDIR", tmp.path().c_str());
    // The default is TMPDIR joined with "sonvark-" and the numeric user id, so each user gets
    // their own path.
    EXPECT_EQ(defaultStagingFolder(), tmp / ("sonvark-" + std::to_string(::getuid())));
}

TEST_F(StagingFolderTest, CreatesAPrivateFolderAndKeepsAnExistingOne) {
    // With the mask cleared, the expected 0700 must come from prepareStagingFolder itself rather
    // than from the process umask.
    const mode_t oldMask = ::umask(0);
    const StagingState created = prepareStagingFolder(staging);
    ::umask(oldMask);

    EXPECT_EQ(created, StagingState::Ready);
    EXPECT_EQ(permissionsOf(staging), 0700u);

    writeFile(staging + "/tmp.wav", "staged");
    // The same folder named with a trailing slash counts as ready again, and its contents survive.
    EXPECT_EQ(prepareStagingFolder(staging + "/"), StagingState::Ready);
    EXPECT_EQ(readFile(staging + "/tmp.wav"), "staged");
}

TEST_F(StagingFolderTest, CannotCreateBelowAMissingFolder) {
    // Parents are never made, so a missing parent yields CannotCreate and leaves no trace.
    EXPECT_EQ(prepareStagingFolder(tmp / "absent/staging"), StagingState::CannotCreate);
    EXPECT_FALSE(entryExists(tmp / "absent"));
}

TEST_F(StagingFolderTest, OpensUpItsOwnClosedFolderForItsOwner) {
    // A folder of our own that is closed to us (0500) is reopened to 0700 instead of being
    // refused.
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
    // Any permission bit for group or others, even execute alone as in 0701, makes the folder
    // unsafe, and its mode stays as it was.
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
    // The folder goes to root for an ordinary user and to 65534 when the test runs as root; an
    // ordinary user cannot give a folder away, so that run skips.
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
    // With one file, one nested folder and one link inside, the callback is expected three times.
    clearStagingFolder(staging, [&] { ++calls; });

    EXPECT_FALSE(entryExists(staging));
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(readFile(tmp / "victim/precious.txt"), "keep me");

    // Clearing a path that no longer exists does nothing, and the folder can be prepared again
    // afterwards.
    clearStagingFolder(staging); // missing: nothing to do
    EXPECT_EQ(prepareStagingFolder(staging), StagingState::Ready);
}

// Somebody else's folder, link or file at the staging path must not keep the user from
// converting: a fresh private folder is used instead, and what is there is left alone.
TEST_F(StagingFolderTest, AForeignEntryAtThePathGivesAFreshPrivateFolderAndStaysUntouched) {
    test::EnvironmentOverride tmpdir("TMPDIR", tmp.path().c_str());
    const std::string runtime = tmp / "runtime";
    makeFolder(runtime);
    ::chmod(runtime.c_str(), 0700);
    const std::string openRuntime = tmp / "open-runtime";
    makeFolder(openRuntime);
    ::chmod(openRuntime.c_str(), 0777);
    struct Case {
        const char* what;
        std::function<void()> plant;
        std::function<bool()> untouched;
        const char* runtimeFolder; // XDG_RUNTIME_DIR; nothing: unset
        std::string expectedParent;
    };
    // The cases cover three parents: a private runtime folder is used as the parent; with it
    // unset, or open to all (0777), the substitute goes under TMPDIR instead.
    const Case cases[] = {
        {"a link", [&] { makeLink(tmp / "victim", staging); },
         [&] { return std::filesystem::read_symlink(staging) == tmp / "victim"; }, runtime.c_str(),
         runtime},
        {"a folder open to all",
         [&] {
             makeFolder(staging);
             ::chmod(staging.c_str(), 0777);
             writeFile(staging + "/planted", "theirs");
         },
         [&] {
             return permissionsOf(staging) == 0777u && readFile(staging + "/planted") == "theirs";
         },
         nullptr, tmp.path()},
        {"a file", [&] { writeFile(staging, "not a folder"); },
         [&] { return readFile(staging) == "not a folder"; }, openRuntime.c_str(), tmp.path()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.plant();
        test::EnvironmentOverride xdg("XDG_RUNTIME_DIR", c.runtimeFolder);

        const StagingChoice choice = chooseStagingFolder(staging);

        EXPECT_EQ(choice.state, StagingState::Ready);
        EXPECT_EQ(choice.origin, StagingOrigin::Substitute);
        EXPECT_NE(choice.path, staging);
        // The text before the last slash is the substitute's parent folder.
        EXPECT_EQ(choice.path.substr(0, choice.path.rfind('/')), c.expectedParent);
        EXPECT_EQ(permissionsOf(choice.path), 0700u);
        // The substitute is private and owned by us, so it passes the same check as a preferred
        // folder.
        EXPECT_EQ(prepareStagingFolder(choice.path), StagingState::Ready);
        EXPECT_TRUE(c.untouched());
        EXPECT_EQ(readFile(tmp / "victim/precious.txt"), "keep me");

        // Two runs that are both refused never share a substitute.
        const StagingChoice second = chooseStagingFolder(staging);
        EXPECT_NE(second.path, choice.path);

        clearStagingFolder(choice.path);
        clearStagingFolder(second.path);
        EXPECT_FALSE(entryExists(choice.path));
        EXPECT_TRUE(c.untouched());
        // The planted entry is removed so that the next case plants on an empty path.
        std::filesystem::remove_all(staging);
    }
}

TEST_F(StagingFolderTest, APrivateFolderOfOurOwnIsChosenAsItIs) {
    const StagingChoice made = chooseStagingFolder(staging);
    EXPECT_EQ(made.state, StagingState::Ready);
    // The folder did not exist and was made at the requested path, so it counts as Preferred, not
    // as a substitute.
    EXPECT_EQ(made.origin, StagingOrigin::Preferred);
    EXPECT_EQ(made.path, staging);
    writeFile(staging + "/tmp.wav", "staged");
    const StagingChoice kept = chooseStagingFolder(staging);
    EXPECT_EQ(kept.origin, StagingOrigin::Preferred);
    EXPECT_EQ(readFile(staging + "/tmp.wav"), "staged");
}

TEST_F(StagingFolderTest, EmptyingKeepsTheFolderItselfAndNeverFollowsLinks) {
    ASSERT_EQ(prepareStagingFolder(staging), StagingState::Ready);
    writeFile(staging + "/tmp.wav", "x");
    makeFolder(staging + "/nested");
    makeLink(tmp / "victim", staging + "/nested/link");

    emptyStagingFolder(staging);

    EXPECT_TRUE(entryExists(staging));
    // Emptying leaves the folder with its private mode, ready for the next run without another
    // prepare.
    EXPECT_EQ(permissionsOf(staging), 0700u);
    EXPECT_FALSE(entryExists(staging + "/tmp.wav"));
    EXPECT_FALSE(entryExists(staging + "/nested"));
    EXPECT_EQ(readFile(tmp / "victim/precious.txt"), "keep me");

    // A link at the path is not ours to empty.
    const std::string planted = tmp / "planted-link";
    makeLink(tmp / "victim", planted);
    // The link at the path is neither followed nor emptied, so the victim's file survives.
    emptyStagingFolder(planted);
    EXPECT_EQ(readFile(tmp / "victim/precious.txt"), "keep me");
}

} // namespace
} // namespace sonvark::platform
