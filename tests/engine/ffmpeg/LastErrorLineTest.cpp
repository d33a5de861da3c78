/*
 * Tests that lastErrorLine picks, from the converter's error output, the line that gives the
 * reason for a failure. Progress lines, blank lines, "Last message repeated" lines, the closing
 * Conversion failed! line and the errors that follow from an earlier one are passed over.
 */
#include "engine/ffmpeg/LastErrorLine.h"

#include <gtest/gtest.h>

#include <utility>

namespace sonvark::engine {
namespace {

TEST(LastErrorLine, SkipsProgressAndEmptyLines) {
    // Each pair is a whole output and the expected line. Conversion failed! is returned only when
    // it is the sole line. CRLF ends lose their carriage return, and a last line without an end
    // still counts. An output of only a progress line, or an empty one, gives an empty line.
    const std::pair<const char*, const char*> cases[] = {
        {"Input #0\nx.mp3: Invalid data found when processing input\n",
         "x.mp3: Invalid data found when processing input"},
        {"Error while decoding\r\nConversion failed!\r\n\r\n", "Error while decoding"},
        {"Could not write header: Not a directory\nError initializing output stream 0:0 --\n"
         "Conversion failed!\n",
         "Could not write header: Not a directory"},
        {"Conversion failed!\n", "Conversion failed!"},
        // A full disk, as the converter reports it: neither the statistics line printed on
        // closing nor the errors that follow from the full disk are the reason.
        {"size=N/A time=00:00:00.00 bitrate=N/A speed=N/A    [segment @ 0x55] Failure occurred "
         "when ending segment '/full/x00000.mp3'\n"
         "av_interleaved_write_frame(): No space left on device\n"
         "av_interleaved_write_frame(): Invalid argument\n"
         "    Last message repeated 3 times\n"
         "Error writing trailer of /full/x%05d.mp3: Invalid argument\n"
         "size=N/A time=00:00:05.12 bitrate=N/A speed=  20x    \n"
         "video:0kB audio:80kB subtitle:0kB other streams:0kB global headers:0kB muxing "
         "overhead: unknown\nConversion failed!\n",
         "av_interleaved_write_frame(): No space left on device"},
        {"Error writing trailer of /x%05d.mp3: Invalid argument\nLast message repeated 2 times\n",
         "Error writing trailer of /x%05d.mp3: Invalid argument"},
        {"Bad thing\nsize=N/A time=00:00:01.00 bitrate=N/A\r\n   \n", "Bad thing"},
        {"only line without end", "only line without end"},
        {"size=N/A time=00:00:01.00 bitrate=N/A\r", ""},
        {"", ""},
    };
    for (const auto& [text, line] : cases) {
        EXPECT_EQ(lastErrorLine(text), line) << text;
    }
}

} // namespace
} // namespace sonvark::engine
