/*
 * Tests the readers that turn the converter's console text into numbers. DurationReader finds the
 * input's duration and writes it, in whole seconds, into a total that it holds by reference.
 * ProgressReader reads the "time=" position of progress lines against that same total and returns
 * a Progress for the bar. ConsoleLines cuts the raw pieces into lines. Each reader is fed through
 * begin(), any number of read() calls whose pieces may split a line anywhere, and finish(), which
 * reads a last line that never got its line end.
 */
#include "engine/MovingBar.h"
#include "engine/ffmpeg/ConsoleLines.h"
#include "engine/ffmpeg/DurationReader.h"
#include "engine/ffmpeg/ProgressReader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

constexpr const char* kProbeLine = "  Duration: 00:03:25.47, start: 0.000000, bitrate: 128 kb/s\n";

// Each case is one probe fed piece by piece. The total starts at before and must equal after once
// finish() has run; a nonzero before stands for a duration that is already known.
struct DurationCase {
    const char* name;
    std::vector<std::string> pieces;
    std::int32_t before;
    std::int32_t after;
};

TEST(DurationReader, TakesTheFirstReadableDuration) {
    // Seconds round to the nearest, with halves going to even: 01:00:00.50 gives 3600 and
    // 00:03:25.47 gives 205. A "Duration:" inside an echoed quoted input name is passed over, even
    // after a line break within that name, and N/A is skipped in favour of the next one.
    const DurationCase cases[] = {
        {"probe line", {std::string("Input #0, mp3, from 'a.mp3':\n") + kProbeLine}, 0, 205},
        {"half goes to even", {"  Duration: 01:00:00.50, start: 0.0\n"}, 0, 3600},
        {"marker split across pieces", {"  Durat", "ion: 00:03:25.47, start: 0.0\n"}, 0, 205},
        {"time split across pieces", {"  Duration: 00:0", "3:25.47, start: 0.0\n"}, 0, 205},
        {"CR line ends", {"junk\r  Duration: 00:00:10.00, start: 0\r"}, 0, 10},
        {"last line without line end", {"  Duration: 00:00:42.00, start"}, 0, 42},
        {"N/A gives nothing", {"  Duration: N/A, bitrate: N/A\n"}, 0, 0},
        {"N/A then a real one", {"  Duration: N/A, bitrate: N/A\n", kProbeLine}, 0, 205},
        {"no marker at all", {"At least one output file must be specified\n"}, 0, 0},
        {"marker in the echoed name",
         {"Input #0, wav, from '/m/Duration: 00:00:01.00, z.wav':\n  Duration: 00:01:05.00, "
          "start: 0.0\n"},
         0,
         65},
        {"marker after a line break in the echoed name",
         {"Input #0, wav, from '/m/a\n  Duration: 00:00:01.00, z.wav':\n", kProbeLine},
         0,
         205},
        {"known duration is kept", {kProbeLine}, 17, 17},
    };
    for (const DurationCase& c : cases) {
        // The reader writes through its reference to this variable, so the check reads the
        // variable after finish() rather than a return value.
        std::int32_t total = c.before;
        DurationReader reader(total);
        reader.begin();
        for (const std::string& piece : c.pieces) {
            reader.read(piece);
        }
        reader.finish();
        EXPECT_EQ(total, c.after) << c.name;
    }
}

// The file is cut by the duration in milliseconds: a rest of 0.6 s must not round up to a whole
// second and become a piece of its own.
TEST(DurationReader, KeepsTheMillisecondsOfTheDurationItTakes) {
    std::int32_t total = 0;
    DurationReader reader(total);
    reader.begin();
    reader.read("  Duration: N/A, bitrate: N/A\n  Duration: 00:01:30.60, start: 0.0\n");
    reader.read("  Duration: 00:09:00.00, start: 0.0\n");
    reader.finish();
    // The first readable duration, 90.6 s, wins over the later nine minutes. It rounds to 91 in
    // the total, while milliseconds() keeps 90600.
    EXPECT_EQ(total, 91);
    EXPECT_EQ(reader.milliseconds(), 90600);
    // A new probe forgets it until it finds its own.
    reader.begin();
    EXPECT_EQ(reader.milliseconds(), std::nullopt);
}

TEST(DurationReader, ForgetsAnUnfinishedLineWhenANewProbeBegins) {
    std::int32_t total = 0;
    DurationReader reader(total);
    // The half line read before begin() is dropped there, so the rest alone carries no marker and
    // the total stays 0.
    reader.read("  Duration: 00:0");
    reader.begin();
    reader.read("1:00.00, start\n");
    EXPECT_EQ(total, 0);
}

// Each case is one run of ProgressReader. totalBefore is the duration already known, or 0 if none;
// musicCutter and cutterDuration go into the reader's options; totalAfter is what the reader left
// in the total.
struct ProgressCase {
    const char* name;
    std::int32_t totalBefore;
    std::int16_t musicCutter;
    std::int32_t cutterDuration;
    std::vector<std::string> pieces;
    std::int32_t totalAfter;
    std::optional<int> width;           // nothing: the display was not touched
    std::optional<std::string> caption; // nothing: the display was not touched
};

TEST(ProgressReader, ShowsTheLatestPositionAgainstTheTotal) {
    // The widths and captions fit a time of 1:42.50 counting as 102 s: 102/205 is 0.4976,
    // captioned 49.7% with a bar 2694 wide, against 5415 for a full bar. A time past the end or an
    // unknown total shows 100%, and an unreadable or negative time shows 0%. A time of N/A, no
    // time at all, or a time inside an echoed name gives no Progress.
    const ProgressCase cases[] = {
        {"half way",
         205,
         0,
         0,
         {"size=N/A time=00:01:42.50 bitrate=N/A speed=10x\r"},
         205,
         2694,
         "49.7%"},
        {"past the end", 205, 0, 0, {"size=N/A time=00:03:30.00 bitrate=N/A\r"}, 205, 5415, "100%"},
        {"exactly at the end", 205, 0, 0, {"time=00:03:25.00 bitrate=N/A\r"}, 205, 5415, "100%"},
        {"no duration anywhere",
         0,
         0,
         0,
         {"size=N/A time=00:00:10.00 bitrate=N/A\r"},
         0,
         5415,
         "100%"},
        {"duration from the conversion's own text",
         0,
         0,
         0,
         {kProbeLine, "size=N/A time=00:01:42.50 bitrate=N/A\r"},
         205,
         2694,
         "49.7%"},
        {"music cutter stands in for the duration",
         0,
         1,
         300,
         {kProbeLine, "size=N/A time=00:02:30.00 bitrate=N/A\r"},
         300,
         2708,
         "50%"},
        {"music cutter ignored once the duration is known",
         205,
         1,
         300,
         {"time=00:01:42.50 bitrate=N/A\r"},
         205,
         2694,
         "49.7%"},
        {"unreadable time is the start", 100, 0, 0, {"time=aa:bb:cc bitrate=N/A\r"}, 100, 0, "0%"},
        {"negative time is the start",
         100,
         0,
         0,
         {"time=-00:00:00.05 bitrate=N/A\r"},
         100,
         0,
         "0%"},
        {"time N/A leaves the display",
         100,
         0,
         0,
         {"size=N/A time=N/A bitrate=N/A\r"},
         100,
         std::nullopt,
         std::nullopt},
        {"no time at all leaves the display",
         100,
         0,
         0,
         {"Stream mapping:\n"},
         100,
         std::nullopt,
         std::nullopt},
        {"a time in an echoed output name is no position",
         100,
         0,
         0,
         {"Output #0, segment, to '/out/time=01:00:00.00 x%05d.mp3':\n"},
         100,
         std::nullopt,
         std::nullopt},
        {"a duration in the echoed input name is no total",
         0,
         0,
         0,
         {"Input #0, wav, from '/m/Duration: 00:00:01.00, z.wav':\n",
          "size=N/A time=00:00:01.00 bitrate=N/A\r"},
         0,
         kFullBarWidth,
         "100%"},
        {"two progress lines in one piece",
         100,
         0,
         0,
         {"time=00:00:10.00 bitrate=1\rsize=N/A time=00:00:20.00 bitrate=2\r"},
         100,
         1083,
         "20%"},
        {"progress line split across pieces",
         100,
         0,
         0,
         {"size=N/A time=00:00:1", "0.00 bitrate=N/A\r"},
         100,
         542,
         "10%"},
        {"marker split across pieces",
         100,
         0,
         0,
         {"size=N/A ti", "me=00:00:30.00 x\r"},
         100,
         1625,
         "30%"},
        {"last line without line end", 100, 0, 0, {"size=N/A time=00:00:40.00"}, 100, 2166, "40%"},
    };
    for (const ProgressCase& c : cases) {
        settings::OptionValues options;
        options.musicCutter = c.musicCutter;
        // When the total is 0, a set musicCutter makes cutterDuration the total ahead of any
        // Duration line, so the 300 s case ends with 300 and not 205. A total that is already
        // known stays as it is.
        options.cutterDuration = c.cutterDuration;
        std::int32_t total = c.totalBefore;
        ProgressReader reader(options, total);
        reader.begin();
        std::optional<Progress> shown;
        for (const std::string& piece : c.pieces) {
            // Only the latest Progress counts, as a display would show it, because read() returns
            // nothing for pieces that complete no progress line.
            if (auto progress = reader.read(piece)) {
                shown = progress;
            }
        }
        // finish() reads a progress line that was left without its line end.
        if (auto progress = reader.finish()) {
            shown = progress;
        }
        EXPECT_EQ(total, c.totalAfter) << c.name;
        if (c.caption) {
            ASSERT_TRUE(shown.has_value()) << c.name;
            EXPECT_EQ(shown->caption, *c.caption) << c.name;
            EXPECT_GE(shown->fraction, 0.0) << c.name;
            EXPECT_LE(shown->fraction, 1.0) << c.name;
            EXPECT_EQ(barWidthFor(shown->fraction), *c.width) << c.name;
        } else {
            EXPECT_FALSE(shown.has_value()) << c.name;
        }
    }
}

// Pieces encoded one by one print times from their own start; the bar follows the whole file
// and never goes back when the next piece begins.
TEST(ProgressReader, PlacesEachPieceInTheWholeFile) {
    settings::OptionValues options;
    std::int32_t total = 100;
    ProgressReader reader(options, total);
    struct Step {
        std::int32_t offset;
        std::optional<std::int32_t> length;
        const char* line;
        const char* caption;
    };
    const Step steps[] = {
        {0, 40, "size=1kB time=00:00:20.00 bitrate=1\n", "20%"},
        {0, 40, "size=1kB time=00:00:41.00 bitrate=1\n", "40%"},   // a frame past the piece
        {40, 40, "size=0kB time=-00:00:00.02 bitrate=1\n", "40%"}, // before the piece's start
        {40, 40, "size=1kB time=00:00:10.00 bitrate=1\n", "50%"},
        {80, std::nullopt, "size=1kB time=00:00:19.00 bitrate=1\n", "99%"},
    };
    std::int32_t lastOffset = -1;
    for (const Step& step : steps) {
        if (step.offset != lastOffset) {
            // Each piece's time is held between 0 and its length, then added to its offset. So 41
            // s in the first 40 s piece stays at 40%, and -0.02 s in the second piece also stays
            // at 40%. 19 s in the open-ended last piece, which starts at 80, gives 99%.
            reader.begin(step.offset, step.length);
            lastOffset = step.offset;
        }
        const auto shown = reader.read(step.line);
        ASSERT_TRUE(shown.has_value()) << step.line;
        EXPECT_EQ(shown->caption, step.caption) << step.offset << " " << step.line;
    }
    // A whole file in one command keeps the plain reading, small negative times included.
    reader.begin();
    EXPECT_EQ(reader.read("size=1kB time=00:00:30.00 bitrate=1\n"), (Progress{0.3, "30%"}));
}

TEST(ProgressReader, ShowsNothingUntilAProgressLineIsComplete) {
    settings::OptionValues options;
    std::int32_t total = 100;
    ProgressReader reader(options, total);
    // Half a progress line gives nothing; the value comes once the rest arrives with its carriage
    // return.
    EXPECT_FALSE(reader.read("size=N/A time=00:00:1").has_value());
    EXPECT_EQ(reader.read("0.00 bitrate=N/A\r"), (Progress{0.1, "10%"}));
}

TEST(ConsoleLines, CutsAtCarriageReturnsAndLineFeedsAndKeepsTheRest) {
    ConsoleLines lines;
    // Empty lines are dropped, so neither "\r\n" nor "\n\n" yields an empty line. An unfinished
    // tail such as "thr" is held until a later add() completes it.
    EXPECT_EQ(lines.add("one\r\ntwo\rthr"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(lines.add("ee\n\n"), std::vector<std::string>{"three"});
    // takeRest() gives nothing when no tail is held, and it empties the tail it gives.
    EXPECT_FALSE(lines.takeRest());
    lines.add("tail");
    EXPECT_EQ(lines.takeRest(), "tail");
    EXPECT_FALSE(lines.takeRest());
}

TEST(ConsoleLines, AnEndlessLineIsPassedOnInParts) {
    ConsoleLines lines;
    std::size_t passed = 0;
    for (int i = 0; i < 200; ++i) {
        for (const std::string& line : lines.add(std::string(1024, 'x'))) {
            passed += line.size();
        }
    }
    const std::size_t kept = lines.takeRest().value_or("").size();
    // No character is lost, since what add() passed on plus what is kept equals all 200 × 1024
    // characters. Yet the kept part is smaller, so a line that never ends is handed out in parts
    // rather than held whole.
    EXPECT_EQ(passed + kept, 200u * 1024u);
    EXPECT_LT(kept, 200u * 1024u);
}

} // namespace
} // namespace sonvark::engine
