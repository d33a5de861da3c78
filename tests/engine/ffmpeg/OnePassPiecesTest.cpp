/*
 * Tests onePassPiecesCommands and quotedCommandLength. onePassPiecesCommands turns a piece plan
 * into converter commands, each of which decodes a stretch of the input once and cuts it into
 * several piece outputs. quotedCommandLength measures an argument list as a quoted command line.
 * Helpers give fixed settings for a format, read the value after an option, and split the argument
 * list into per-piece outputs. The tests check the exact command for a one-piece file, the graphs
 * and outputs of plans one command writes whole, the sharing of long plans among groups under a
 * length limit, and inputs that give no command.
 */
#include "engine/ffmpeg/OnePassPieces.h"

#include "engine/plan/PiecePlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

using Arguments = std::vector<std::string>;

ConverterSettings settingsFor(settings::Format format) {
    // Fixed paths let the expected commands spell out the converter under the program folder, the
    // input and the output folder. Only the format is set, and the other audio choices keep the
    // values of a default ConverterSettings.
    ConverterSettings settings;
    settings.programFolder = "/opt/sonvark";
    settings.stagingFolder = "/tmp/sonvark-1000";
    settings.input = "/music/Talk.wav";
    settings.outputFolder = "/home/u/out";
    settings.audio.format = format;
    return settings;
}

// The value that follows the option, "" when the command has no such option.
std::string valueOf(const Arguments& arguments, const std::string& option) {
    const auto found = std::find(arguments.begin(), arguments.end(), option);
    // Checking found + 1 means an option that is the last argument yields "" instead of reading
    // past the end.
    return found == arguments.end() || found + 1 == arguments.end() ? "" : *(found + 1);
}

// The outputs that follow "-map [pK]", each up to and with its path.
std::vector<Arguments> pieceOutputs(const Arguments& arguments) {
    std::vector<Arguments> outputs;
    // Arguments before the first -map [p… are dropped, because outputs only starts to grow at a
    // piece map; -map [tap] does not start with [p. Each later argument goes to the newest output,
    // so a piece's list runs up to the next piece's -map.
    for (size_t at = 0; at < arguments.size(); ++at) {
        if (arguments[at] == "-map" && at + 1 < arguments.size() &&
            arguments[at + 1].starts_with("[p")) {
            outputs.emplace_back();
        }
        if (!outputs.empty()) {
            outputs.back().push_back(arguments[at]);
        }
    }
    return outputs;
}

TEST(OnePassPiecesTest, AFileOfOnePieceIsOneCommandWithItsTapAndItsTaggedPiece) {
    // An input of 2500 ms with 60-second pieces makes a plan of one piece.
    const std::vector<PieceSpan> plan = planPieces(2500, 60);
    const std::vector<PieceGroup> groups =
        onePassPiecesCommands(settingsFor(settings::Format::mp3), plan, "Talk");
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].first, 0u);
    EXPECT_EQ(groups[0].count, 1u);
    // The graph resamples to 44100, rebuilds timestamps from sample counts, and splits the audio
    // into a tap sent to a null output and the piece stream. With one piece there is nothing to
    // cut, so anull stands where asegment would be, and the piece is tagged 1/1 and numbered
    // 00000.
    const Arguments expected = {
        "/opt/sonvark/data/conv",
        "-i",
        "/music/Talk.wav",
        "-filter_complex",
        "[0:a:0]aresample=44100,asetpts=N/SR/TB,asplit[all][tap];[all]anull[s0];[s0]asetpts=PTS-"
        "STARTPTS[p0]",
        "-map",
        "[tap]",
        "-c:a",
        "pcm_s16le",
        "-f",
        "null",
        "-",
        "-map",
        "[p0]",
        "-y",
        "-map_metadata",
        "0",
        "-id3v2_version",
        "3",
        "-vn",
        "-ab",
        "128k",
        "-ar",
        "44100",
        "-ac",
        "2",
        "-metadata",
        "title=Talk (1/1)",
        "-metadata",
        "track=1/1",
        "/home/u/out/Talk00000.mp3",
    };
    EXPECT_EQ(groups[0].command.arguments, expected);
}

// The cuts, the piece outputs and the tags of plans that one command writes whole.
TEST(OnePassPiecesTest, PlansWrittenByOneCommandCutAtTheirStartsWithEveryPiecesOwnOutput) {
    struct Case {
        const char* what;
        settings::Format format;
        std::vector<PieceSpan> plan;
        std::string amrWaveFolder;
        std::string graph;
        std::vector<std::string> paths;
        std::vector<std::string> options; // those of every piece, before its tags
        bool tagged;
    };
    // 9500 ms in 3 s pieces cuts at 3 and 6: a cut at 9 would leave 0.5 s, so that remainder joins
    // the third piece. A millisecond plan is cut at 2.75 and 5.23 s. AMR resamples to 8000, and
    // when amrWaveFolder is set it writes WAVE files there in place of .amr files in the output
    // folder.
    const Case cases[] = {
        {"a remainder under a second joined to the last piece",
         settings::Format::ogg,
         planPieces(9500, 3),
         "",
         "[0:a:0]asetpts=N/SR/TB,asplit[all][tap];[all]asegment=timestamps=3|6[s0][s1][s2];"
         "[s0]asetpts=PTS-STARTPTS[p0];[s1]asetpts=PTS-STARTPTS[p1];[s2]asetpts=PTS-STARTPTS[p2]",
         {"/home/u/out/Talk00000.ogg", "/home/u/out/Talk00001.ogg", "/home/u/out/Talk00002.ogg"},
         {"-y", "-vn", "-ac", "2"},
         true},
        {"cuts moved into pauses, in milliseconds",
         settings::Format::wav,
         {{0, 2750}, {2750, 2480}, {5230, std::nullopt}},
         "",
         "[0:a:0]asetpts=N/SR/TB,asplit[all][tap];[all]asegment=timestamps=2.75|5.23[s0][s1][s2];"
         "[s0]asetpts=PTS-STARTPTS[p0];[s1]asetpts=PTS-STARTPTS[p1];[s2]asetpts=PTS-STARTPTS[p2]",
         {"/home/u/out/Talk00000.wav", "/home/u/out/Talk00001.wav", "/home/u/out/Talk00002.wav"},
         {"-y", "-vn", "-acodec", "pcm_s16le"},
         false},
        {"AMR pieces as WAVE files that Sonvark encodes",
         settings::Format::amr,
         planPieces(7000, 3),
         "/tmp/sonvark-1000/amr",
         "[0:a:0]aresample=8000,asetpts=N/SR/TB,asplit[all][tap];[all]asegment=timestamps=3|6[s0]"
         "[s1][s2];[s0]asetpts=PTS-STARTPTS[p0];[s1]asetpts=PTS-STARTPTS[p1];[s2]asetpts=PTS-"
         "STARTPTS[p2]",
         {"/tmp/sonvark-1000/amr/Talk00000.wav", "/tmp/sonvark-1000/amr/Talk00001.wav",
          "/tmp/sonvark-1000/amr/Talk00002.wav"},
         {"-y", "-vn", "-acodec", "pcm_s16le", "-ar", "8000", "-ac", "1"},
         false},
        {"AMR pieces that the converter encodes itself",
         settings::Format::amr,
         planPieces(4000, 3),
         "",
         "[0:a:0]aresample=8000,asetpts=N/SR/TB,asplit[all][tap];[all]asegment=timestamps=3[s0]"
         "[s1];[s0]asetpts=PTS-STARTPTS[p0];[s1]asetpts=PTS-STARTPTS[p1]",
         {"/home/u/out/Talk00000.amr", "/home/u/out/Talk00001.amr"},
         {"-y", "-vn", "-ar", "8000", "-ab", "7.4k", "-ac", "1"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ConverterSettings settings = settingsFor(c.format);
        settings.amrWaveFolder = c.amrWaveFolder;
        // Only the ogg case is tagged, so the other cases check that a missing title adds no
        // -metadata arguments.
        const std::optional<std::string> title =
            c.tagged ? std::optional<std::string>("Talk") : std::nullopt;
        const std::vector<PieceGroup> groups = onePassPiecesCommands(settings, c.plan, title);
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].count, c.plan.size());
        const Arguments& arguments = groups[0].command.arguments;
        // The whole file: opened at its start and read to its end.
        EXPECT_EQ(valueOf(arguments, "-ss"), "");
        EXPECT_EQ(valueOf(arguments, "-t"), "");
        EXPECT_EQ(valueOf(arguments, "-filter_complex"), c.graph);
        const std::vector<Arguments> outputs = pieceOutputs(arguments);
        ASSERT_EQ(outputs.size(), c.paths.size());
        for (size_t i = 0; i < outputs.size(); ++i) {
            // Each expected output is built in order: -map [pi], the case's options, the title and
            // track tags when tagged, -map_chapters -1 when the plan has more than one piece, and
            // then the path.
            Arguments expected = {"-map", "[p" + std::to_string(i) + "]"};
            expected.insert(expected.end(), c.options.begin(), c.options.end());
            if (c.tagged) {
                const std::string place =
                    std::to_string(i + 1) + "/" + std::to_string(c.plan.size());
                expected.insert(expected.end(), {"-metadata", "title=Talk (" + place + ")",
                                                 "-metadata", "track=" + place});
            }
            if (c.plan.size() > 1) {
                expected.insert(expected.end(), {"-map_chapters", "-1"});
            }
            expected.push_back(c.paths[i]);
            EXPECT_EQ(outputs[i], expected) << "piece " << i;
        }
    }
}

// Many short pieces: the commands share out the plan in order, each within the limit, and each
// group after the first opens the input a second before its first piece and drops that second.
TEST(OnePassPiecesTest, ManyPiecesAreSplitIntoGroupsThatEachStayWithinTheLimit) {
    // 600000 ms cut into 2-second pieces gives exactly 300 pieces with no remainder.
    const std::vector<PieceSpan> plan = planPieces(600000, 2); // 300 two-second pieces
    ASSERT_EQ(plan.size(), 300u);
    struct Case {
        size_t limit;
        size_t fewestGroups;
    };
    // The limit Windows sets still takes more than one group for 300 pieces (a command holds no
    // more than kMostPiecesPerGroup files open); a small one takes many.
    for (const Case c : {Case{kLongestCommandLine, 2}, Case{5000, 10}}) {
        SCOPED_TRACE(c.limit);
        const std::vector<PieceGroup> groups = onePassPiecesCommands(
            settingsFor(settings::Format::mp3), plan, std::string("Talk"), c.limit);
        ASSERT_GE(groups.size(), c.fewestGroups);
        // next is where the following group must begin, so the groups have to cover the plan in
        // order with no gap or overlap; after the loop it must equal the plan's size.
        size_t next = 0;
        for (const PieceGroup& group : groups) {
            SCOPED_TRACE(group.first);
            const Arguments& arguments = group.command.arguments;
            EXPECT_EQ(group.first, next);
            ASSERT_GE(group.count, 1u);
            EXPECT_LE(group.count, kMostPiecesPerGroup);
            // Every group must stay within both bounds at once: its quoted length within the
            // case's limit, and its piece count within kMostPiecesPerGroup.
            EXPECT_LE(quotedCommandLength(arguments), c.limit);
            next = group.first + group.count;
            ASSERT_EQ(pieceOutputs(arguments).size(), group.count);
            // Each piece's own path and its number among all 300.
            const Arguments last = pieceOutputs(arguments).back();
            // The last output of a group is the piece at index next - 1 among all 300, padded to
            // five digits, and its track tag is its 1-based number next over 300.
            char path[64];
            std::snprintf(path, sizeof path, "/home/u/out/Talk%05zu.mp3", next - 1);
            EXPECT_EQ(last.back(), path);
            EXPECT_NE(std::find(last.begin(), last.end(), "track=" + std::to_string(next) + "/300"),
                      last.end());
            // The cuts count from the group's first piece, every two seconds.
            const std::string graph = valueOf(arguments, "-filter_complex");
            // Cuts count from the group's own start, one fewer than its pieces: a group of 4
            // pieces cuts at 2, 4 and 6.
            std::string cuts = "asegment=timestamps=2";
            for (size_t piece = 2; piece < group.count; ++piece) {
                cuts += "|" + std::to_string(2 * piece);
            }
            EXPECT_NE(graph.find(cuts + "[s0]"), std::string::npos) << graph.substr(0, 200);
            const std::string span = std::to_string(2 * group.count);
            // The first group opens at the input's start and reads one second past its pieces. For
            // example, 10 pieces give -t 21 and a trim ending at 20, which drops that extra
            // second.
            if (group.first == 0) {
                EXPECT_EQ(valueOf(arguments, "-ss"), "");
                EXPECT_EQ(valueOf(arguments, "-t"), std::to_string(2 * group.count + 1));
                EXPECT_NE(graph.find("asetpts=N/SR/TB,atrim=end=" + span +
                                     ",asetpts=PTS-"
                                     "STARTPTS,asplit"),
                          std::string::npos);
            } else if (next < plan.size()) {
                // A middle group of pieces 10 to 19 opens at 2 × 10 − 1 = 19 s and reads 2 × 10 +
                // 2 = 22 s. It trims from 1 s to 21 s, so its audio starts exactly at piece 10 and
                // ends at piece 20.
                EXPECT_EQ(valueOf(arguments, "-ss"), std::to_string(2 * group.first - 1));
                EXPECT_EQ(valueOf(arguments, "-t"), std::to_string(2 * group.count + 2));
                EXPECT_NE(graph.find("atrim=start=1:end=" + std::to_string(2 * group.count + 1) +
                                     ",asetpts=PTS-STARTPTS,asplit"),
                          std::string::npos);
            } else {
                // The last group reads to the end of the input.
                EXPECT_EQ(valueOf(arguments, "-ss"), std::to_string(2 * group.first - 1));
                EXPECT_EQ(valueOf(arguments, "-t"), "");
                // The trim keeps only a start, so the group's audio runs from its first piece to
                // the end of the input.
                EXPECT_NE(graph.find("atrim=start=1,asetpts=PTS-STARTPTS,asplit"),
                          std::string::npos);
            }
        }
        EXPECT_EQ(next, plan.size());
    }
}

TEST(OnePassPiecesTest, AGroupStartingWithinTheFirstSecondDropsWhatLiesBeforeIt) {
    const std::vector<PieceSpan> plan = {{0, 600}, {600, 1000}, {1600, std::nullopt}};
    // A limit that only one piece's command fits into.
    const size_t limit =
        quotedCommandLength(
            onePassPiecesCommands(settingsFor(settings::Format::flac), {{0, 600}}, std::nullopt)[0]
                .command.arguments) +
        10;
    const std::vector<PieceGroup> groups =
        onePassPiecesCommands(settingsFor(settings::Format::flac), plan, std::nullopt, limit);
    ASSERT_EQ(groups.size(), 3u);
    const Arguments& second = groups[1].command.arguments;
    // The second group starts at 0.6 s, so a second before it would fall before the input's start.
    // It opens at 0 instead, reads 0.6 + 1.0 + 1 = 2.6 s, and trims from 0.6 to 1.6 s.
    EXPECT_EQ(valueOf(second, "-ss"), "");
    EXPECT_EQ(valueOf(second, "-t"), "2.6");
    EXPECT_EQ(valueOf(second, "-filter_complex"),
              "[0:a:0]asetpts=N/SR/TB,atrim=start=0.6:end=1.6,asetpts=PTS-STARTPTS,asplit[all]"
              "[tap];[all]anull[s0];[s0]asetpts=PTS-STARTPTS[p0]");
    // The piece is still named by its index in the whole plan, 00001, not by its place in the
    // group.
    EXPECT_EQ(pieceOutputs(second).back().back(), "/home/u/out/Talk00001.flac");
}

TEST(OnePassPiecesTest, KeptAudioAndAnEmptyPlanGiveNoCommand) {
    // An original-format input with a kept extension and codec gets no one-pass command, and an
    // empty plan gets none either; both give an empty list.
    ConverterSettings kept = settingsFor(settings::Format::original);
    kept.keptExtension = "mp3";
    kept.keptCodec = "mp3";
    EXPECT_TRUE(onePassPiecesCommands(kept, planPieces(9000, 3), std::nullopt).empty());
    EXPECT_TRUE(
        onePassPiecesCommands(settingsFor(settings::Format::mp3), {}, std::nullopt).empty());
}

TEST(OnePassPiecesTest, QuotedLengthCountsQuotesSpacesAndEscapes) {
    // "ab" in quotes and a space; four characters, two of them escaped, in quotes and a space.
    EXPECT_EQ(quotedCommandLength({"ab", "c\"d\\"}), 5u + 9u);
}

} // namespace
} // namespace sonvark::engine
