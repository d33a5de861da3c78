/*
 * Checks PieceCheck and isPieceName. A PieceCheck is built over a folder, a base name and an
 * extension before a conversion. Afterwards writtenPieces names only the matching files written or
 * rewritten since then. isPieceName decides which file names belong to an input: either the base
 * name followed by exactly five digits and the extension, or, with wholeFile naming, the base name
 * and extension alone.
 */
#include "engine/plan/PieceCheck.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary folder. folder_ is declared after temporary_ so that it is
// initialised from a folder that already exists.
class PieceCheckTest : public ::testing::Test {
protected:
    void write(const std::string& name, const std::string& content) {
        test::writeFile((folder_ / name).string(), content);
    }
    std::string path(const std::string& name) const { return (folder_ / name).string(); }

    test::TemporaryFolder temporary_{"pieces"};
    fs::path folder_ = temporary_.root();
};

TEST_F(PieceCheckTest, CountsNewAndRewrittenPiecesButNotLeftovers) {
    write("Song00000.mp3", "old piece 0");
    write("Song00001.mp3", "old piece 1");
    // The old pieces are dated back, as pieces of an earlier run would be.
    const auto past = fs::file_time_type::clock::now() - std::chrono::hours(1);
    // Moving the old pieces an hour back lets a later rewrite show up as a newer write time.
    fs::last_write_time(folder_ / "Song00000.mp3", past);
    fs::last_write_time(folder_ / "Song00001.mp3", past);

    const PieceCheck check(folder_.string(), "Song", "mp3");
    // Right after construction nothing has been written since, even though two matching pieces
    // already exist.
    EXPECT_TRUE(check.writtenPieces().empty());

    // The old and new contents have the same length, so only the write time can tell this rewrite
    // apart.
    write("Song00000.mp3", "new piece 0"); // overwritten by the conversion, same size
    write("Song00002.mp3", "new piece 2");
    // A different base name and a different extension must both be ignored.
    write("Other00000.mp3", "another input's piece");
    write("Song00003.wav", "another format");
    EXPECT_EQ(check.writtenPieces(),
              (std::vector<std::string>{path("Song00000.mp3"), path("Song00002.mp3")}));
}

TEST_F(PieceCheckTest, AMissingFolderHasNoPieces) {
    // A folder that does not exist yields no pieces rather than a failure.
    const PieceCheck check((folder_ / "missing").string(), "Song", "mp3");
    EXPECT_TRUE(check.writtenPieces().empty());
}

TEST(PieceCheckNames, MatchBaseNameFiveDigitsAndExtension) {
    // Each case tests one rule: the digit count must be exactly five, the extension must match,
    // the base name must match from the first character, and every one of the five must be a
    // digit.
    const std::pair<const char*, bool> cases[] = {
        {"Song.Live00000.flac", true},  {"Song.Live12345.flac", true},
        {"Song.Live0000.flac", false},  {"Song.Live000000.flac", false},
        {"Song.Live00000.mp3", false},  {"Song.Live00000.flac.part", false},
        {"Song.Liv000000.flac", false}, {"xSong.Live00000.flac", false},
        {"Song.Live0000a.flac", false},
    };
    for (const auto& [name, matches] : cases) {
        EXPECT_EQ(isPieceName(name, "Song.Live", "flac"), matches) << name;
    }
    // An empty base name accepts a name made of five digits and the extension alone.
    EXPECT_TRUE(isPieceName("00007.mp3", "", "mp3"));
}

TEST(PieceCheckNames, AFileKeptWholeIsItsBaseNameAndExtensionAlone) {
    const std::pair<const char*, bool> cases[] = {
        {"Song.Live.flac", true},   {"Song.Live00000.flac", false},
        {"Song.Live.mp3", false},   {"Song.Live (2).flac", false},
        {"xSong.Live.flac", false}, {"Song.Live.flac.part", false},
    };
    for (const auto& [name, matches] : cases) {
        EXPECT_EQ(isPieceName(name, "Song.Live", "flac", PieceNaming::wholeFile), matches) << name;
    }
}

} // namespace
} // namespace sonvark::engine
