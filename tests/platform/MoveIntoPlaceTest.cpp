#include "platform/MoveIntoPlace.h"
#include "../support/TemporaryFolder.h"
#include "platform/FileSystem.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace sonvark::platform {
namespace {

using test::entryExists;
using test::makeFolder;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

// A complete file takes its final name over an older file of that name; when the move cannot
// be made, the source and whatever held the target's name stay exactly as they were.
TEST(MoveIntoPlace, ReplacesTheTargetOrChangesNothing) {
    enum class Target { Absent, OlderFile, Folder };
    struct Case {
        const char* name;
        bool sourceThere;
        Target target;
        int error; // 0: the move succeeds
    };
    const Case cases[] = {
        {"onto nothing", true, Target::Absent, 0},
        {"over an older file", true, Target::OlderFile, 0},
        {"onto a folder", true, Target::Folder, EISDIR},
        {"from nothing", false, Target::OlderFile, ENOENT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder tmp;
        const std::string source = tmp / ".piece.tmp";
        const std::string target = tmp / "piece.mp3";
        if (c.sourceThere) {
            writeFile(source, "complete");
        }
        if (c.target == Target::OlderFile) {
            writeFile(target, "older, longer");
        } else if (c.target == Target::Folder) {
            makeFolder(target);
        }

        const Done moved = moveIntoPlace(source, target);

        if (c.error == 0) {
            EXPECT_TRUE(moved);
            EXPECT_EQ(readFile(target), "complete");
            EXPECT_FALSE(entryExists(source));
            continue;
        }
        EXPECT_EQ(moved, Done{SystemError{c.error}});
        EXPECT_EQ(entryExists(source), c.sourceThere);
        if (c.sourceThere) {
            EXPECT_EQ(readFile(source), "complete");
        }
        if (c.target == Target::OlderFile) {
            EXPECT_EQ(readFile(target), "older, longer");
        } else {
            EXPECT_TRUE(isDirectory(target));
        }
    }
}

} // namespace
} // namespace sonvark::platform
