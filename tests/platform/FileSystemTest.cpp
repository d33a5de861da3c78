/*
 * Exercises the file system wrappers on a throwaway folder: existence and kind tests, fileSize,
 * createFolder, deleteFile, copyFileReplace, listFolder with entry identities, joinPath,
 * homeFolder and temporaryFolder. Failures come back as SystemError values carrying the errno
 * code, compared directly or wrapped in Done, while a successful Done tests true. Most tests share
 * one fixture tree with a file, a folder and three links; the environment tests swap HOME and
 * TMPDIR through EnvironmentOverride.
 */
#include "platform/FileSystem.h"
#include "../support/TemporaryFolder.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace sonvark::platform {
namespace {

using test::entryExists;
using test::makeFolder;
using test::makeLink;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

class FileSystemTest : public ::testing::Test {
protected:
    // Leaves exactly five entries in tmp: a seven-byte file, an empty folder, a link to each, and
    // a link whose target is never made. The entry counts and sizes checked below rely on this
    // set.
    void SetUp() override {
        writeFile(tmp / "file.txt", "content");
        makeFolder(tmp / "folder");
        makeLink(tmp / "file.txt", tmp / "linkToFile");
        makeLink(tmp / "folder", tmp / "linkToFolder");
        makeLink(tmp / "nowhere", tmp / "danglingLink");
    }

    TemporaryFolder tmp;
};

TEST_F(FileSystemTest, ExistenceTestsFollowLinks) {
    struct Case {
        const char* name;
        bool exists;
        bool folder;
        bool nonFolder;
    };
    // The columns are pathExists, isDirectory and isExistingNonFolder. Links count as what they
    // point at, so the dangling link reads as missing on all three.
    const Case cases[] = {
        {"file.txt", true, false, true},       {"folder", true, true, false},
        {"linkToFile", true, false, true},     {"linkToFolder", true, true, false},
        {"danglingLink", false, false, false}, {"missing", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pathExists(tmp / c.name), c.exists);
        EXPECT_EQ(isDirectory(tmp / c.name), c.folder);
        EXPECT_EQ(isExistingNonFolder(tmp / c.name), c.nonFolder);
    }
}

TEST_F(FileSystemTest, FileSizeOfFilesOnly) {
    EXPECT_EQ(fileSize(tmp / "file.txt"), 7u);
    EXPECT_EQ(fileSize(tmp / "linkToFile"), 7u);
    // A folder is refused with EISDIR instead of getting a size; links are followed, so linkToFile
    // gives the 7 bytes of "content".
    EXPECT_EQ(fileSize(tmp / "folder"), SystemError{EISDIR});
    EXPECT_EQ(fileSize(tmp / "missing"), SystemError{ENOENT});
}

TEST_F(FileSystemTest, CreateFolderMakesOneLevel) {
    EXPECT_TRUE(createFolder(tmp / "new"));
    EXPECT_TRUE(isDirectory(tmp / "new"));
    EXPECT_EQ(createFolder(tmp / "new"), Done{SystemError{EEXIST}});
    // createFolder makes no parents: with "absent" missing, the call fails with ENOENT, and the
    // next line checks that nothing was made along the way.
    EXPECT_EQ(createFolder(tmp / "absent/child"), Done{SystemError{ENOENT}});
    EXPECT_FALSE(entryExists(tmp / "absent"));
}

TEST_F(FileSystemTest, DeleteFileRemovesFilesAndLinksButNeverFolders) {
    // Removing a link leaves its target, so the folder it pointed at still exists afterwards.
    EXPECT_TRUE(deleteFile(tmp / "linkToFolder"));
    EXPECT_FALSE(entryExists(tmp / "linkToFolder"));
    EXPECT_TRUE(isDirectory(tmp / "folder"));

    EXPECT_TRUE(deleteFile(tmp / "linkToFile"));
    EXPECT_EQ(readFile(tmp / "file.txt"), "content");

    EXPECT_TRUE(deleteFile(tmp / "danglingLink"));
    EXPECT_FALSE(entryExists(tmp / "danglingLink"));

    EXPECT_EQ(deleteFile(tmp / "folder"), Done{SystemError{EISDIR}});
    EXPECT_TRUE(isDirectory(tmp / "folder"));

    EXPECT_TRUE(deleteFile(tmp / "file.txt"));
    EXPECT_FALSE(entryExists(tmp / "file.txt"));
    // A second delete of the same file reports ENOENT.
    EXPECT_EQ(deleteFile(tmp / "file.txt"), Done{SystemError{ENOENT}});
}

TEST_F(FileSystemTest, CopyReplacesTargetByteForByte) {
    // Holds a zero, a carriage return, a line feed and a high byte, with an explicit length of 6
    // so the zero is kept. The longer old target checks that the copy leaves no tail behind.
    const std::string binary("a\0b\r\n\xff", 6);
    writeFile(tmp / "source.bin", binary);
    writeFile(tmp / "folder/target.tmp", "an older and longer content");

    EXPECT_TRUE(copyFileReplace(tmp / "source.bin", tmp / "folder/target.tmp"));
    EXPECT_EQ(readFile(tmp / "folder/target.tmp"), binary);
    EXPECT_EQ(readFile(tmp / "source.bin"), binary);
}

TEST_F(FileSystemTest, FailedCopyLeavesTargetFolderAsItWas) {
    writeFile(tmp / "folder/target.tmp", "kept");
    const struct {
        const char* label;
        std::string from;
    } failures[] = {{"folder", tmp / "folder"},
                    {"missing", tmp / "missing"},
                    {"danglingLink", tmp / "danglingLink"},
                    {"device", "/dev/zero"}};
    // Each failure must leave the old target content and no extra file beside it, so the folder
    // still lists a single entry.
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.label);
        EXPECT_FALSE(copyFileReplace(failure.from, tmp / "folder/target.tmp"));
        EXPECT_EQ(readFile(tmp / "folder/target.tmp"), "kept");
        const auto listing = listFolder(tmp / "folder");
        ASSERT_TRUE(listing.complete());
        EXPECT_EQ(listing.entries.size(), 1u) << "a temporary copy was left behind";
    }
    EXPECT_FALSE(copyFileReplace(tmp / "file.txt", tmp / "absent/target.tmp"));
}

TEST_F(FileSystemTest, CopyOntoALinkReplacesTheLinkNotItsTarget) {
    writeFile(tmp / "source.txt", "new");
    // The link is replaced by a regular file holding the new bytes, and file.txt, which it pointed
    // at, keeps its content.
    EXPECT_TRUE(copyFileReplace(tmp / "source.txt", tmp / "linkToFile"));
    EXPECT_EQ(readFile(tmp / "file.txt"), "content");
    EXPECT_EQ(readFile(tmp / "linkToFile"), "new");
    EXPECT_TRUE(isExistingNonFolder(tmp / "linkToFile"));
}

TEST_F(FileSystemTest, CopyOntoAFolderFails) {
    EXPECT_FALSE(copyFileReplace(tmp / "file.txt", tmp / "folder"));
    EXPECT_TRUE(isDirectory(tmp / "folder"));
    const auto listing = listFolder(tmp.path());
    ASSERT_TRUE(listing.complete());
    // Five is the fixture's set, so any temporary file left by the failed copy would raise the
    // count.
    EXPECT_EQ(listing.entries.size(), 5u) << "a temporary copy was left behind";
}

TEST_F(FileSystemTest, ListFolderReportsEveryEntryWithItsOwnKind) {
    writeFile(tmp / ".hidden", "");
    ASSERT_EQ(::mkfifo((tmp / "pipe").c_str(), 0600), 0);
    makeLink(tmp / "pipe", tmp / "linkToPipe");
    makeLink("/dev/zero", tmp / "linkToDevice");
    auto listing = listFolder(tmp.path());
    ASSERT_TRUE(listing.complete());
    auto& entries = listing.entries;
    // Sorted by name so the comparison does not depend on the order the listing comes in; the
    // expected table is in that sorted order.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });

    struct Expected {
        const char* name;
        EntryKind kind;
        bool folderOrLinkToFolder;
        bool regularFileOrLinkToOne;
    };
    // kind describes the entry itself, so every link is Link, while the two flags follow the link.
    // A link to a pipe or a device is neither a folder nor a regular file, and the pipe itself is
    // Other.
    const Expected expected[] = {
        {".hidden", EntryKind::File, false, true},
        {"danglingLink", EntryKind::Link, false, false},
        {"file.txt", EntryKind::File, false, true},
        {"folder", EntryKind::Folder, true, false},
        {"linkToDevice", EntryKind::Link, false, false},
        {"linkToFile", EntryKind::Link, false, true},
        {"linkToFolder", EntryKind::Link, true, false},
        {"linkToPipe", EntryKind::Link, false, false},
        {"pipe", EntryKind::Other, false, false},
    };
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(entries[i].name, expected[i].name);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].isFolderOrLinkToFolder, expected[i].folderOrLinkToFolder);
        EXPECT_EQ(entries[i].isRegularFileOrLinkToOne, expected[i].regularFileOrLinkToOne);
        EXPECT_EQ(isRegularFile(tmp / expected[i].name), expected[i].regularFileOrLinkToOne);
    }
    // folderIdentity follows links, so linkToFolder and folder share one identity, and it equals
    // the identity listFolder recorded for folder.
    EXPECT_EQ(folderIdentity(tmp / "folder"),
              std::find_if(entries.begin(), entries.end(), [](const auto& e) {
                  return e.name == "folder";
              })->identity);
    EXPECT_EQ(folderIdentity(tmp / "linkToFolder"), folderIdentity(tmp / "folder"));
    EXPECT_EQ(folderIdentity(tmp / "file.txt"), SystemError{ENOTDIR});
    EXPECT_EQ(fileIdentity(tmp / "missing"), SystemError{ENOENT});
}

TEST_F(FileSystemTest, ListFolderOfSomethingElseSaysWhy) {
    // A listing that cannot be read carries the errno in error; an empty folder still counts as
    // complete, with no entries.
    EXPECT_EQ(listFolder(tmp / "missing").error, SystemError{ENOENT});
    EXPECT_EQ(listFolder(tmp / "file.txt").error, SystemError{ENOTDIR});
    EXPECT_EQ(SystemError{ENOENT}.text(), "No such file or directory");
    EXPECT_EQ(systemErrorText(ENOENT), "No such file or directory");
    const auto empty = listFolder(tmp / "folder");
    EXPECT_TRUE(empty.complete());
    EXPECT_TRUE(empty.entries.empty());
}

TEST(JoinPath, AddsOneSeparator) {
    EXPECT_EQ(joinPath("/a/b", "c.mp3"), "/a/b/c.mp3");
    // A trailing separator on the base is not doubled, and an empty base yields the bare name.
    EXPECT_EQ(joinPath("/a/b/", "c.mp3"), "/a/b/c.mp3");
    EXPECT_EQ(joinPath("/", "c.mp3"), "/c.mp3");
    EXPECT_EQ(joinPath("", "c.mp3"), "c.mp3");
}

TEST(HomeFolder, ComesFromHomeOrTheUserDatabase) {
    {
        test::EnvironmentOverride home("HOME", "/some/home/");
        EXPECT_EQ(homeFolder(), "/some/home");
    }
    // With HOME unset, the folder comes from the user database and must be a non-empty absolute
    // path.
    test::EnvironmentOverride home("HOME", nullptr);
    const std::string fromDatabase = homeFolder();
    EXPECT_FALSE(fromDatabase.empty());
    EXPECT_EQ(fromDatabase.front(), '/');
}

TEST(TemporaryFolderPath, UsesTmpdirOnlyWhenItIsAnAbsoluteFolder) {
    TemporaryFolder tmp;
    writeFile(tmp / "file", "");
    const struct {
        const char* tmpdir;
        std::string expected;
    } cases[] = {
        {tmp.path().c_str(), tmp.path()}, {nullptr, "/tmp"},           {"", "/tmp"},
        {"relative/folder", "/tmp"},      {"/no/such/folder", "/tmp"},
    };
    const std::string file = tmp / "file";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
        test::EnvironmentOverride tmpdir("TMPDIR", c.tmpdir);
        EXPECT_EQ(temporaryFolder(), c.expected);
    }
    test::EnvironmentOverride tmpdir("TMPDIR", file.c_str());
    // TMPDIR naming a file rather than a folder also falls back to /tmp.
    EXPECT_EQ(temporaryFolder(), "/tmp");
}

} // namespace
} // namespace sonvark::platform
