// Numbered tags written again in place, in every kind of piece whose tags can hold them: the
// title and track change, the other tags and the audio stay, and an MP3 keeps ID3v2.3.

#include "engine/plan/PieceRetag.h"
#include "../support/ShellCapture.h"
#include "MediaCorpus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <sstream>

namespace sonvark::test {
namespace {

std::string fileInQuotes(const fs::path& path) {
    return "'" + path.string() + "'";
}

// The tags ffprobe reads, in one look.
std::string tagTextOf(const fs::path& file) {
    return capture(std::string(SONVARK_FFPROBE) +
                   " -v error -show_entries format_tags=title,track,artist "
                   "-show_entries stream_tags=title,track,artist -of default=nw=1 " +
                   fileInQuotes(file));
}

// A digest of the decoded audio, which tags never change.
std::string decodedDigest(const fs::path& file) {
    return capture(std::string(SONVARK_FFMPEG) + " -v error -i " + fileInQuotes(file) +
                   " -map 0:a -f md5 -");
}

// A tag's value from either the container's or the stream's tags (Ogg keeps them on the
// stream), its key matched whatever its case: each kind of file spells its keys its own way.
std::string tagValue(const std::string& tags, const std::string& key) {
    std::istringstream lines(tags);
    for (std::string line; std::getline(lines, line);) {
        const size_t equals = line.find('=');
        std::string name = line.substr(0, equals);
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (equals != std::string::npos && name == "tag:" + key) {
            return line.substr(equals + 1);
        }
    }
    return "";
}

TEST(PieceRetagTest, WritesTheNumberedTagsInPlaceAndKeepsTheRest) {
    const struct {
        const char* extension;
        const char* codec;
    } kinds[] = {{"mp3", "libmp3lame"}, {"ogg", "libvorbis"}, {"flac", "flac"}, {"m4a", "aac"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.extension);
        TempTree tree;
        const fs::path piece = tree.root() / (std::string("talk00000.") + kind.extension);
        const std::string made =
            capture(std::string(SONVARK_FFMPEG) +
                    " -v error -y -f lavfi -i sine=duration=1.5 -c:a " + kind.codec +
                    " -metadata 'title=Talk (1/2)' -metadata track=1/2 -metadata artist=Speaker" +
                    (std::string(kind.extension) == "mp3" ? " -id3v2_version 3" : "") + " " +
                    fileInQuotes(piece) + " 2>&1; echo status=$?");
        ASSERT_NE(made.find("status=0"), std::string::npos) << made;
        const std::string audioBefore = decodedDigest(piece);

        ASSERT_TRUE(engine::retagPiece(piece.string(), {"Talk (1/4)", "1/4"}));

        const std::string tags = tagTextOf(piece);
        EXPECT_EQ(tagValue(tags, "title"), "Talk (1/4)") << tags;
        EXPECT_EQ(tagValue(tags, "track"), "1/4") << tags;
        EXPECT_EQ(tagValue(tags, "artist"), "Speaker") << tags;
        EXPECT_EQ(decodedDigest(piece), audioBefore);
        if (std::string(kind.extension) == "mp3") {
            const std::string head = readWhole(piece).substr(0, 4);
            EXPECT_EQ(head, std::string("ID3\x03", 4));
        }
    }
}

TEST(PieceRetagTest, LeavesAFileWithoutTagsAlone) {
    TempTree tree;
    const fs::path missing = tree.root() / "none.mp3";
    EXPECT_FALSE(engine::retagPiece(missing.string(), {"Talk (1/4)", "1/4"}));
    EXPECT_FALSE(fs::exists(missing));
    const fs::path text = tree.root() / "notes.txt";
    writeWhole(text, "not audio");
    EXPECT_FALSE(engine::retagPiece(text.string(), {"Talk (1/4)", "1/4"}));
    EXPECT_EQ(readWhole(text), "not audio");
}

} // namespace
} // namespace sonvark::test
