#include "engine/ffmpeg/PacketCopyPlan.h"

#include "engine/ffmpeg/ConverterCommands.h"

#include <gtest/gtest.h>

// The copy done in process reads its pieces back from the copying command, so the command
// stays the one description of the pieces: every place, length, tag and muxer option comes
// back, and a command with anything it does not know is left to the converter.
namespace sonvark::engine {
namespace {

ConverterSettings mp3Settings() {
    ConverterSettings settings;
    settings.programFolder = "/opt/sonvark";
    settings.input = "/music/a b.mp3";
    settings.outputFolder = "/home/u/output";
    settings.audio.format = settings::Format::original;
    settings.keptExtension = "mp3";
    settings.keptCodec = "mp3";
    settings.temporaryPrefix = ".part-";
    return settings;
}

TEST(PacketCopyPlanTest, ACopyingCommandReadsBackAsItsPieces) {
    const ConverterSettings settings = mp3Settings();
    const std::vector<PieceSpan> plan = {
        {0, 28400}, {28400, 29750}, {58150, 1005}, {59155, std::nullopt}};

    // From the second piece: the span starts there, and the places count from it.
    const CopiedPieces copied = copiedPiecesCommand(settings, plan, 1, std::string("Talk"));
    ASSERT_EQ(copied.count, 3u);
    const auto read = readPacketCopyPlan(copied.command);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->input, "/music/a b.mp3");
    EXPECT_EQ(read->spanStartMilliseconds, 28400);
    EXPECT_EQ(read->spanLengthMilliseconds, std::nullopt);
    ASSERT_EQ(read->pieces.size(), 3u);

    struct Expected {
        std::int64_t start;
        std::optional<std::int64_t> length;
        std::vector<std::pair<std::string, std::string>> muxer;
    };
    const Expected expected[] = {
        {0, 29750, {{"id3v2_version", "3"}}},
        {29750, 1005, {{"id3v2_version", "3"}}},
        {30755, std::nullopt, {{"id3v2_version", "3"}, {"write_xing", "0"}}},
    };
    for (size_t index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const CopiedPieceOutput& piece = read->pieces[index];
        EXPECT_EQ(piece.startMilliseconds, expected[index].start);
        EXPECT_EQ(piece.lengthMilliseconds, expected[index].length);
        EXPECT_EQ(piece.muxerOptions, expected[index].muxer);
        const std::string number = std::to_string(index + 2) + "/4";
        const std::vector<std::pair<std::string, std::string>> tags = {
            {"title", "Talk (" + number + ")"}, {"track", number}};
        EXPECT_EQ(piece.tags, tags);
        EXPECT_FALSE(piece.keepsChapters);
        EXPECT_EQ(piece.path, writtenPiecePath(settings, static_cast<int>(index + 1)));
    }

    // MP3 keeps its tags with the file alone; Ogg keeps them with the stream, which a copied
    // stream brings along from the input, so its pieces set them there too.
    EXPECT_TRUE(read->pieces[0].streamTags.empty());
    ConverterSettings ogg = settings;
    ogg.keptExtension = "ogg";
    ogg.keptCodec = "vorbis";
    const auto oggRead =
        readPacketCopyPlan(copiedPiecesCommand(ogg, plan, 0, std::string("Talk")).command);
    ASSERT_TRUE(oggRead.has_value());
    ASSERT_EQ(oggRead->pieces.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> oggTags = {{"title", "Talk (4/4)"},
                                                                      {"track", "4/4"}};
    EXPECT_EQ(oggRead->pieces[3].tags, oggTags);
    EXPECT_EQ(oggRead->pieces[3].streamTags, oggTags);

    // A file kept whole keeps its chapters, and a span that ends is read with its length.
    const CopiedPieces whole = copiedPiecesCommand(settings, {{0, std::nullopt}}, 0, std::nullopt);
    const auto wholeRead = readPacketCopyPlan(whole.command);
    ASSERT_TRUE(wholeRead.has_value());
    ASSERT_EQ(wholeRead->pieces.size(), 1u);
    EXPECT_TRUE(wholeRead->pieces[0].keepsChapters);
    EXPECT_TRUE(wholeRead->pieces[0].tags.empty());
    const auto first = readPacketCopyPlan(
        copiedPiecesCommand(settings, {{0, 1500}, {1500, 2000}}, 1, std::nullopt).command);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->spanStartMilliseconds, 1500);
    EXPECT_EQ(first->spanLengthMilliseconds, std::optional<std::int64_t>(2000));
}

// Anything the copy in process does not do itself stays with the converter's command.
TEST(PacketCopyPlanTest, CommandsItDoesNotKnowAreLeftToTheConverter) {
    ConverterSettings flac = mp3Settings();
    flac.keptExtension = "flac";
    flac.keptCodec = "flac";
    const CommandLine lossless =
        copiedPiecesCommand(flac, {{0, 1000}, {1000, std::nullopt}}, 0, std::nullopt).command;
    const CommandLine good =
        copiedPiecesCommand(mp3Settings(), {{0, 1000}, {1000, std::nullopt}}, 0, std::nullopt)
            .command;
    ASSERT_TRUE(readPacketCopyPlan(good).has_value());

    const auto changed = [&](size_t at, std::vector<std::string> instead) {
        CommandLine command = good;
        command.arguments.erase(command.arguments.begin() + static_cast<std::ptrdiff_t>(at));
        command.arguments.insert(command.arguments.begin() + static_cast<std::ptrdiff_t>(at),
                                 instead.begin(), instead.end());
        return command;
    };
    // good: conv -i IN -map 0:a:0 -c:a copy -f null - -y -map 0:a:0 -c:a copy ...
    const struct {
        const char* why;
        CommandLine command;
    } cases[] = {
        {"a lossless input is encoded again", lossless},
        {"no null output first", changed(8, {"mp3"})},
        {"an option it does not know", changed(10, {"-af", "volume=2", "-y"})},
        {"a time in another form", changed(10, {"-y", "-ss", "1e3"})},
        {"a time with a sign", changed(10, {"-y", "-t", "-5"})},
        {"a tag without a name", changed(10, {"-y", "-metadata", "=x"})},
        {"a stream other than the first audio", changed(10, {"-y", "-map", "0:a:1"})},
        {"an option without its value", CommandLine{{"conv", "-i", "in.mp3", "-map", "0:a:0",
                                                     "-c:a", "copy", "-f", "null", "-", "-t"}}},
        {"a span start in another form",
         CommandLine{{"conv", "-ss", "1e3", "-i", "in.mp3", "-map", "0:a:0", "-c:a", "copy", "-f",
                      "null", "-", "out.mp3"}}},
        {"no piece at all",
         CommandLine{{"conv", "-i", "in.mp3", "-map", "0:a:0", "-c:a", "copy", "-f", "null", "-"}}},
        {"a decoding command", CommandLine{{"conv", "-i", "in.mp3", "out.wav"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(readPacketCopyPlan(c.command), std::nullopt) << c.command.render();
    }
}

} // namespace
} // namespace sonvark::engine
