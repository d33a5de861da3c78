#include "platform/DeleteFolderTree.h"
#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace sonvark::platform {
namespace {

using test::entryExists;
using test::makeFolder;
using test::makeLink;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

// Root ignores permission bits, so these trees are deleted as root regardless; as any other
// user they check that read-only and closed folders are opened up on the way down.
class DeleteFolderTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree = tmp / "staging";
        makeFolder(tree);
        makeFolder(tmp / "outside");
        writeFile(tmp / "outside/precious.txt", "keep me");
    }

    TemporaryFolder tmp;
    std::string tree;
};

TEST_F(DeleteFolderTreeTest, DeletesEverythingIncludingReadOnlyAndHiddenEntries) {
    writeFile(tree + "/plain.wav", "x");
    writeFile(tree + "/.hidden", "x");
    writeFile(tree + "/readonly.tmp", "x");
    ::chmod((tree + "/readonly.tmp").c_str(), 0444);
    makeFolder(tree + "/a");
    makeFolder(tree + "/a/b");
    writeFile(tree + "/a/b/deep.tmp", "x");
    makeFolder(tree + "/a/b/.hiddenFolder");
    makeFolder(tree + "/readonlyFolder");
    writeFile(tree + "/readonlyFolder/inside.tmp", "x");
    ::chmod((tree + "/readonlyFolder/inside.tmp").c_str(), 0400);
    ::chmod((tree + "/readonlyFolder").c_str(), 0555);
    makeFolder(tree + "/closedFolder");
    writeFile(tree + "/closedFolder/inside.tmp", "x");
    ::chmod((tree + "/closedFolder").c_str(), 0000);
    ::chmod((tree + "/a/b").c_str(), 0500);
    ::chmod(tree.c_str(), 0500);

    deleteFolderTree(tree);

    EXPECT_FALSE(entryExists(tree));
}

TEST_F(DeleteFolderTreeTest, CallsBackAfterEachEntryOfTheWholeTree) {
    writeFile(tree + "/one", "");
    makeFolder(tree + "/sub");
    writeFile(tree + "/sub/two", "");
    writeFile(tree + "/sub/three", "");

    int calls = 0;
    deleteFolderTree(tree, [&] { ++calls; });

    EXPECT_EQ(calls, 4); // one, sub, and the two files in sub
    EXPECT_FALSE(entryExists(tree));
}

TEST_F(DeleteFolderTreeTest, RemovesLinksWithoutFollowingThem) {
    makeLink(tmp / "outside", tree + "/linkToFolder");
    makeLink(tmp / "outside/precious.txt", tree + "/linkToFile");
    makeFolder(tree + "/sub");
    makeLink(tmp / "outside", tree + "/sub/nestedLink");
    makeLink(tmp / "outside/", tree + "/sub/linkWithSlash");
    makeLink(tmp / "nowhere", tree + "/dangling");

    deleteFolderTree(tree);

    EXPECT_FALSE(entryExists(tree));
    EXPECT_EQ(readFile(tmp / "outside/precious.txt"), "keep me");
}

TEST_F(DeleteFolderTreeTest, LeavesAPathThatIsNotARealFolderAlone) {
    makeLink(tmp / "outside", tmp / "planted");
    writeFile(tmp / "file", "data");
    const std::string paths[] = {tmp / "planted", tmp / "planted/", tmp / "planted//", tmp / "file",
                                 tmp / "missing"};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        deleteFolderTree(path);
        EXPECT_EQ(readFile(tmp / "outside/precious.txt"), "keep me");
    }
    EXPECT_TRUE(entryExists(tmp / "planted"));
    EXPECT_EQ(readFile(tmp / "file"), "data");
    EXPECT_FALSE(entryExists(tmp / "missing"));
}

TEST_F(DeleteFolderTreeTest, AcceptsATrailingSeparatorOnARealFolder) {
    writeFile(tree + "/one", "");
    deleteFolderTree(tree + "/");
    EXPECT_FALSE(entryExists(tree));
}

TEST_F(DeleteFolderTreeTest, EndsWhenEntriesKeepAppearingMeanwhile) {
    // Between two entries the window may run a handler that stages a new file. Reading each
    // folder only once makes the deletion end; what arrived late stays for the next start.
    writeFile(tree + "/one", "");
    makeFolder(tree + "/sub");
    writeFile(tree + "/sub/two", "");
    int added = 0;
    deleteFolderTree(tree, [&] {
        const std::string name = "/late" + std::to_string(added++);
        writeFile(tree + name, "");
        ::mkdir((tree + "/sub" + name + "Folder").c_str(), 0755);
    });

    // Entries made in "sub" before it was read are deleted with it, so the count depends on
    // the order the file system lists the top folder in.
    EXPECT_GE(added, 3);
    EXPECT_TRUE(entryExists(tree + "/late0"));
    EXPECT_FALSE(entryExists(tree + "/one"));
    EXPECT_FALSE(entryExists(tree + "/sub/two"));
}

TEST_F(DeleteFolderTreeTest, EndsOnATreeDeeperThanItWillGo) {
    std::string deep = tree;
    for (int level = 0; level < 300; ++level) {
        deep += "/d";
        makeFolder(deep);
    }
    writeFile(tree + "/shallow.tmp", "");

    deleteFolderTree(tree);

    EXPECT_FALSE(entryExists(tree + "/shallow.tmp"));
}

} // namespace
} // namespace sonvark::platform
