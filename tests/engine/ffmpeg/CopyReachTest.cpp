#include "engine/ffmpeg/CopyReach.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

// A command that copied pieces 2 to 4 of a plan of 30-second pieces: its positions count from
// piece 2's start, so piece 3 begins at 30 s and piece 4 at 60 s of them.
TEST(CopyReach, PiecesThatBeginWhereTheInputHadEndedAreFound) {
    const std::vector<PieceSpan> plan = {
        {0, 30000}, {30000, 30000}, {60000, 30000}, {90000, 30000}, {120000, std::nullopt}};
    struct Case {
        const char* what;
        std::string output;
        std::optional<size_t> expected;
    };
    const std::string start = "size=       0kB time=00:00:00.00 bitrate=N/A speed=N/A\r";
    const Case cases[] = {
        {"every piece reached", start + "size=  1563kB time=00:01:30.00 bitrate= 128.0kbits/s\n",
         std::nullopt},
        {"the input ended inside piece 3", start + "size=  563kB time=00:00:41.37 bitrate=1\n", 4},
        {"the input ended exactly where piece 4 begins",
         start + "size=  563kB time=00:01:00.00 bitrate=1\n", 4},
        {"one frame of piece 4 is enough", start + "size=  563kB time=00:01:00.02 bitrate=1\n",
         std::nullopt},
        {"nothing was copied at all", start + "size=  0kB time=00:00:00.00 bitrate=N/A\n", 2},
        {"the last line needs no line end", start + "size=  9kB time=00:00:12.00 bitrate=1", 3},
        {"no position to judge by", "Stream mapping:\n  Stream #0:0 -> #0:0 (copy)\n",
         std::nullopt},
        {"a position not known yet says nothing", "size=N/A time=N/A bitrate=N/A\n", std::nullopt},
        {"a name that holds a position is not read",
         start + "size=  1563kB time=00:01:30.00 bitrate=1\n"
                 "Output #3, mp3, to '/out/time=00:00:01.00 b00004.mp3':\n",
         std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstPieceNotReached(c.output, plan, 2, 3), c.expected) << c.what;
    }
    EXPECT_EQ(firstPieceNotReached("time=00:00:05.00\n", plan, 5, 1), std::nullopt)
        << "a first piece beyond the plan";
}

// Only the progress line the converter ends with a new line, once its outputs are complete,
// tells how far the input reached; the lines it overwrites end with a carriage return.
TEST(CopyReach, TheFinalProgressLineTellsTheEnd) {
    const struct {
        const char* what;
        std::string output;
        std::optional<std::int64_t> expected;
    } cases[] = {
        {"the final line after ones overwritten",
         "size=N/A time=00:00:02.50 bitrate=N/A\rsize=1kB time=00:05:05.04 bitrate=1\n", 305040},
        {"lines without a position after the final one",
         "size=1kB time=00:00:07.52 bitrate=1\nvideo:0kB audio:118kB\n", 7520},
        {"a final line as Windows writes it", "size=1kB time=00:00:04.00 bitrate=1\r\n", 4000},
        {"the last position is still to be overwritten",
         "size=N/A time=00:00:01.00 bitrate=N/A\nsize=N/A time=00:00:02.50 bitrate=N/A\r",
         std::nullopt},
        {"a line without its end", "size=1kB time=00:00:04.00 bitrate=1", std::nullopt},
        {"no position at all", "Output file is empty, nothing was encoded\n", std::nullopt},
        {"a name that holds a position is not read",
         "size=1kB time=00:00:03.00 bitrate=1\nOutput #1, mp3, to '/o/time=00:00:09.00 a.mp3':\n",
         3000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(finalReportedTime(c.output), c.expected) << c.what;
    }
}

} // namespace
} // namespace sonvark::engine
