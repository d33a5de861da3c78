#include "filelist/PathStaging.h"
#include "platform/StagingFolder.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>
#include <regex>

namespace sonvark::filelist {
namespace {

using test::entryExists;
using test::makeFolder;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

const std::string kChinese = "\xe6\xad\x8c\xe6\x9b\xb2"; // two characters Windows-1252 lacks
// "Łódź 'Tön' 100%.wav": two letters Windows-1252 lacks, one it has, quotes and a per cent sign.
const std::string kPolish = "\xc5\x81\xc3\xb3"
                            "d\xc5\xba 'T\xc3\xb6n' 100%.wav";

class PathStagingTest : public ::testing::Test {
protected:
    PathStagingTest() {
        makeFolder(root / "music");
        EXPECT_EQ(platform::prepareStagingFolder(root / "staging"), platform::StagingState::Ready);
    }

    std::string music(const std::string& name, const std::string& content = "audio") {
        const std::string path = root / ("music/" + name);
        writeFile(path, content);
        return path;
    }

    std::vector<std::string> stagedFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(root / "staging")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    TemporaryFolder root;
    std::unique_ptr<platform::CodePage> cp1252 = platform::makeWindows1252CodePage();
    std::string clockValue = "20240131-235959";
    PathStaging staging{root / "staging", *cp1252, [this] { return clockValue; }};
};

TEST_F(PathStagingTest, PathThatNamesTheFileIsQueuedAsItIs) {
    const std::string path = music("song.mp3");
    EXPECT_EQ(staging.queuePath(path), path);
    EXPECT_TRUE(stagedFiles().empty());
}

TEST_F(PathStagingTest, NameOutsideTheCodePageIsStagedByteForByte) {
    std::string content;
    for (int i = 0; i < 70000; ++i) {
        content += static_cast<char>(i * 7);
    }
    const std::string path = music("Live " + kChinese + " 1.mp3", content);
    const std::string queued = staging.queuePath(path);
    EXPECT_EQ(queued, root / "staging/Live    1.tmp");
    EXPECT_EQ(readFile(queued), content);
    // The source is untouched.
    EXPECT_EQ(readFile(path), content);
}

TEST_F(PathStagingTest, NameWithNothingUsableGetsTheDateAndTime) {
    for (const std::string& name : {kChinese + ".mp3", kChinese + "." + kChinese}) {
        // Only the first is staged for its name; the other does not exist, so the copy fails
        // and the staged path is queued all the same.
        const std::string path =
            name.ends_with(".mp3") ? music(name) : root / ("music/missing/" + name);
        const std::string queued = staging.queuePath(path);
        EXPECT_TRUE(
            std::regex_match(queued, std::regex(".*/staging/20240131-235959( \\(\\d+\\))?\\.tmp")))
            << queued;
    }
    EXPECT_EQ(stagedFiles(), std::vector<std::string>{"20240131-235959.tmp"});
}

TEST_F(PathStagingTest, StageNamesAreCutTo200Characters) {
    const std::string base(250, 'a');
    EXPECT_EQ(staging.stageName("/x/" + base + kChinese + ".mp3"), std::string(200, 'a'));
    // Blanks at the ends of a usable name stay.
    EXPECT_EQ(staging.stageName("/x/" + kChinese + "b.mp3"), "  b");
    EXPECT_EQ(staging.stageName("/x/a<b>c.d.mp3"), "a b c.d");
    // Beyond what a row label blanks, a stage name also drops the backslash and NUL.
    EXPECT_EQ(staging.stageName("/x/a\\b?c.mp3"), "a b c");
    EXPECT_EQ(staging.stageName(std::string("/x/a\0b.mp3", 10)), "a b");
}

TEST_F(PathStagingTest, DifferentFilesNeverShareAStagedCopy) {
    makeFolder(root / "music/other");
    const std::string first = music("a" + kChinese + ".mp3", "first");
    const std::string second = root / ("music/other/a" + kChinese + ".mp3");
    writeFile(second, "second");
    const std::string third = music(kChinese + ".wav", "third");
    const std::string fourth = music(kChinese + kChinese + ".wav", "fourth");

    const std::string q1 = staging.queuePath(first);
    const std::string q2 = staging.queuePath(second);
    const std::string q3 = staging.queuePath(third);
    const std::string q4 = staging.queuePath(fourth);
    EXPECT_EQ(q1, root / "staging/a  .tmp");
    EXPECT_EQ(q2, root / "staging/a   (2).tmp");
    EXPECT_EQ(q3, root / "staging/20240131-235959.tmp");
    EXPECT_EQ(q4, root / "staging/20240131-235959 (2).tmp");
    EXPECT_EQ(readFile(q1), "first");
    EXPECT_EQ(readFile(q2), "second");
    EXPECT_EQ(readFile(q3), "third");
    EXPECT_EQ(readFile(q4), "fourth");
}

TEST_F(PathStagingTest, FileAlreadyInTheStagingFolderIsNotReplaced) {
    writeFile(root / "staging/x .tmp", "someone else's");
    const std::string queued =
        staging.queuePath(music("x" + kChinese.substr(0, 3) + ".mp3", "mine"));
    EXPECT_EQ(queued, root / "staging/x  (2).tmp");
    EXPECT_EQ(readFile(root / "staging/x .tmp"), "someone else's");
    EXPECT_EQ(readFile(queued), "mine");
}

TEST_F(PathStagingTest, FolderIsQueuedAsAStagedPathWithoutACopy) {
    makeFolder(root / "music/album.d");
    const std::string queued = staging.queuePath(root / "music/album.d");
    EXPECT_EQ(queued, root / "staging/album.tmp");
    EXPECT_FALSE(entryExists(queued));
}

TEST_F(PathStagingTest, SubstitutedNameThatHappensToExistIsNotTaken) {
    // With Windows-1252 the name below becomes "?.mp3", which is a real file here; the queue
    // must still get the picked file's content.
    music("?.mp3", "wrong file");
    const std::string picked = music(kChinese.substr(0, 3) + ".mp3", "picked");
    const std::string queued = staging.queuePath(picked);
    EXPECT_NE(queued, root / "music/?.mp3");
    EXPECT_EQ(readFile(queued), "picked");
}

TEST_F(PathStagingTest, StagingFolderIsMadeWhenMissingButNeverUsedThroughALink) {
    const std::string picked = music("x" + kChinese + ".mp3", "picked");
    makeFolder(root / "elsewhere");

    PathStaging fresh(root / "made", *cp1252, [] { return std::string("t"); });
    EXPECT_EQ(readFile(fresh.queuePath(picked)), "picked");

    test::makeLink(root / "elsewhere", root / "link");
    PathStaging linked(root / "link", *cp1252, [] { return std::string("t"); });
    EXPECT_EQ(linked.queuePath(picked), root / "link/x  .tmp");
    EXPECT_TRUE(std::filesystem::is_empty(root / "elsewhere"));
}

// On Linux the converter takes every path as its bytes, so nothing is ever copied: not a name
// that is not UTF-8 (once copied whole before the first file started), not one in any script.
TEST_F(PathStagingTest, LinuxCodePageQueuesEveryPathAsItselfWithoutACopy) {
    const auto system = platform::makeSystemCodePage();
    PathStaging linux{root / "staging", *system, [this] { return clockValue; }};
    for (const std::string& name :
         {std::string("caf\xe9.mp3"), kChinese + ".mp3", std::string("a\x80?b.mp3")}) {
        const std::string path = music(name, "sound");
        EXPECT_EQ(linux.queuePath(path), path);
    }
    EXPECT_EQ(stagedFiles(), std::vector<std::string>{});
}

// What is staged depends on what the converter reads. An 8-bit command line carries only the
// names its code page keeps; a converter that reads its command line wide gets every Unicode
// name whole, and only what it cannot open is staged: a path too long for it and bytes that are
// not Unicode.
TEST_F(PathStagingTest, WhatIsStagedDependsOnWhatTheConverterReads) {
    const auto wide = platform::makeWideConverterCodePage();
    struct Case {
        std::string name;
        bool stagedFor8Bit;
        bool stagedForWide;
    };
    const std::string longName = std::string(250, 'a') + ".wav"; // the path passes 260 units
    const std::vector<Case> cases = {
        {"song.mp3", false, false},
        {"T\xc3\xb6n.mp3", false, false},
        {kPolish, true, false},
        {kChinese + ".mp3", true, false},
        {"\xf0\x9f\x8e\xb5 note.mp3", true, false},
        {longName, false, true},
        {"caf\xe9.mp3", true, true},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        const std::string path = music(entry.name, "sound");
        PathStaging eightBit{root / "staging", *cp1252, [this] { return clockValue; }};
        PathStaging wideLine{root / "staging", *wide, [this] { return clockValue; }};
        EXPECT_EQ(eightBit.queuePath(path) != path, entry.stagedFor8Bit);
        const std::string queued = wideLine.queuePath(path);
        EXPECT_EQ(queued != path, entry.stagedForWide);
        if (entry.stagedForWide) {
            // The copy is reachable: in the staging folder, under a short Unicode name.
            EXPECT_TRUE(wide->carriesPath(queued));
            EXPECT_EQ(readFile(queued), "sound");
        }
    }
}

TEST(CurrentDateTimeName, HasTheStageNameShape) {
    EXPECT_TRUE(std::regex_match(currentDateTimeName(), std::regex("\\d{8}-\\d{6}")));
}

} // namespace
} // namespace sonvark::filelist
