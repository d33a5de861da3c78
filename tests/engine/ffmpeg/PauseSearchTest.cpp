#include "engine/ffmpeg/PauseSearch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

// Part of what the converter printed for the pause search of an eight-second MP3 with two
// pauses, whose tone is quiet enough that the loudest detector (-25 dB) takes all of it for a
// pause. The printers of the -30 and -65 dB detectors are kept, and lines of the others.
constexpr const char* kCaptured =
    "Input #0, mp3, from 's.mp3':\n"
    "  Metadata:\n"
    "    encoder         : Lavf59.27.100\n"
    "[ametadata@s25 @ 0x55a0cccdff80] frame:12   pts:12719   pts_time:0.288413\n"
    "[ametadata@s25 @ 0x55a0cccdff80] lavfi.silence_start=0\n"
    "[ametadata@s30 @ 0x55a0cccde700] frame:97   pts:110639  pts_time:2.50882\n"
    "[ametadata@s30 @ 0x55a0cccde700] lavfi.silence_start=2.22875\n"
    "[ametadata@s65 @ 0x55a0cccfac40] frame:97   pts:110639  pts_time:2.50882\n"
    "[ametadata@s65 @ 0x55a0cccfac40] lavfi.silence_start=2.23293\n"
    "[ametadata@e30 @ 0x55a0ccce1f00] frame:128  pts:146351  pts_time:3.31862\n"
    "[ametadata@e30 @ 0x55a0ccce1f00] lavfi.silence_end=3.34399\n"
    "[ametadata@e65 @ 0x55a0cccfd180] frame:128  pts:146351  pts_time:3.31862\n"
    "[ametadata@e65 @ 0x55a0cccfd180] lavfi.silence_end=3.34361\n"
    "[ametadata@s30 @ 0x55a0cccde700] frame:239  pts:274223  pts_time:6.21821\n"
    "[ametadata@s30 @ 0x55a0cccde700] lavfi.silence_start=5.94429\n"
    "[ametadata@s65 @ 0x55a0cccfac40] frame:240  pts:275375  pts_time:6.24433\n"
    "[ametadata@s65 @ 0x55a0cccfac40] lavfi.silence_start=5.94841\n"
    "[ametadata@e30 @ 0x55a0ccce1f00] frame:270  pts:309935  pts_time:7.028\n"
    "[ametadata@e30 @ 0x55a0ccce1f00] lavfi.silence_end=7.03567\n"
    "[ametadata@e65 @ 0x55a0cccfd180] frame:270  pts:309935  pts_time:7.028\n"
    "[ametadata@e65 @ 0x55a0cccfd180] lavfi.silence_end=7.03544\n"
    "[silencedetect @ 0x55a0cccdf440] silence_start: 2.22875\n"
    "[silencedetect @ 0x55a0ccce1940] silence_start: 2.22909\n"
    "[ametadata@e80 @ 0x55a0ccd05d80] lavfi.silence_end=7.0319\n"
    "[silencedetect @ 0x55a0ccd08fc0] silence_end: 7.0283 | silence_duration: 1.07769\n"
    "[ametadata@e85 @ 0x55a0ccd0aec0] frame:270  pts:309935  pts_time:7.028\n"
    "[ametadata@e85 @ 0x55a0ccd0aec0] lavfi.silence_end=7.0283\n"
    "size=N/A time=00:00:07.41 bitrate=N/A speed=14.4x    \n"
    "size=N/A time=00:00:08.00 bitrate=N/A speed=14.6x    \n"
    "video:0kB audio:689kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: "
    "unknown\n"
    "[silencedetect @ 0x55a0cccdfb40] silence_end: 8 | silence_duration: 8\n"
    "[Parsed_ebur128_56 @ 0x55a0ccd10080] Summary:\n"
    "\n"
    "  Integrated loudness:\n"
    "    I:         -44.6 LUFS\n"
    "    Threshold: -54.7 LUFS\n"
    "\n"
    "  Loudness range:\n"
    "    LRA:         1.4 LU\n"
    "    Threshold: -54.5 LUFS\n"
    "    LRA low:   -34.9 LUFS\n"
    "    LRA high:  -33.5 LUFS\n";

size_t indexOf(int threshold) {
    for (size_t i = 0; i < kPauseThresholds.size(); ++i) {
        if (kPauseThresholds[i] == threshold) {
            return i;
        }
    }
    ADD_FAILURE() << threshold << " dB is not a threshold";
    return 0;
}

TEST(PauseSearch, CapturedTextGivesTheLoudnessAndEachDetectorsPauses) {
    const PauseSearchText text = readPauseSearch(kCaptured, 8050);
    ASSERT_TRUE(text.loudness.has_value());
    EXPECT_DOUBLE_EQ(*text.loudness, -44.6);
    EXPECT_EQ(text.pauses[indexOf(-30)], (std::vector<Pause>{{2229, 3344}, {5944, 7036}}));
    EXPECT_EQ(text.pauses[indexOf(-65)], (std::vector<Pause>{{2233, 3344}, {5948, 7035}}));
    // Quiet from the start to the end: the detector's end comes only in its own line, which
    // does not say which detector it is, so the stretch ends at the duration.
    EXPECT_EQ(text.pauses[indexOf(-25)], (std::vector<Pause>{{0, 8050}}));
    // An end whose start was not printed is no pause.
    EXPECT_EQ(text.pauses[indexOf(-80)], (std::vector<Pause>{}));
    EXPECT_EQ(text.pauses[indexOf(-40)], (std::vector<Pause>{}));
    // 30 dB below -44.6 LUFS in level is -74.6; the peaks of its noise reach 11 dB higher,
    // -63.6 dB: the -65 dB detector's pauses count.
    EXPECT_EQ(pausesIn(text), text.pauses[indexOf(-65)]);
}

TEST(PauseSearch, TheThresholdLetsThroughTheNoisePeaksOfALevelThirtyDecibelsDown) {
    struct Case {
        double loudness;
        int threshold;
    };
    const Case cases[] = {
        {-23.0, -45}, {-20.0, -40}, {-19.9, -40}, {-44.6, -65}, {-36.0, -55},
        {5.0, -25},   {20.0, -25},  {-59.0, -80}, {-71.0, -90}, {-85.0, -90},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pauseThresholdFor(c.loudness), c.threshold) << c.loudness;
    }
}

TEST(PauseSearch, TextsThatDoNotRunThroughOrFakeAPauseGiveNone) {
    struct Case {
        std::string what;
        std::string text;
        std::optional<std::vector<Pause>> pauses;
    };
    const Case cases[] = {
        {"no summary: the search did not run through",
         "[ametadata@s55 @ 0x1] lavfi.silence_start=1\n[ametadata@e55 @ 0x1] "
         "lavfi.silence_end=2\n",
         std::nullopt},
        {"an input the converter could not read", "x.mp3: Invalid data found\n", std::nullopt},
        {"a name echoed by the converter is not a pause",
         "Input #0, wav, from '\n[ametadata@s55 @ 0x1] lavfi.silence_start=1':\n"
         "[ametadata@e55 @ 0x1] lavfi.silence_end=2\n    I:  -34.0 LUFS\n",
         std::vector<Pause>{}},
        {"a detector that is not one of the thresholds is not read",
         "[ametadata@s52 @ 0x1] lavfi.silence_start=1\n[ametadata@e52 @ 0x1] "
         "lavfi.silence_end=2\n    I:  -22.0 LUFS\n",
         std::vector<Pause>{}},
        {"lines split by carriage returns are read whole",
         "size=N/A time=00:00:01.00\r[ametadata@s55 @ 0x1] lavfi.silence_start=1.5\r"
         "[ametadata@e55 @ 0x1] lavfi.silence_end=2.25\r    I:         -34.0 LUFS",
         std::vector<Pause>{{1500, 2250}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pausesIn(readPauseSearch(c.text, 60000)), c.pauses) << c.what;
    }
}

// A search made in two halves reads as one search of the whole input: the second half's pauses
// move to their place, a pause over the seam is one, and the loudness is the halves' mean by
// power and length.
TEST(PauseSearch, TwoHalvesJoinIntoOneSearch) {
    const size_t at30 = 1; // the -30 dB detector
    PauseSearchText first;
    first.loudness = -20.0;
    first.pauses[at30] = {{2000, 2600}, {9400, 10000}}; // still quiet when the half ended
    PauseSearchText second;
    second.loudness = -20.0;
    second.pauses[at30] = {{0, 700}, {4000, 4500}};
    second.pauses[at30 + 1] = {{100, 900}};

    const PauseSearchText joined = joinedSearch(first, second, 10000, 16000);
    ASSERT_TRUE(joined.loudness.has_value());
    EXPECT_NEAR(*joined.loudness, -20.0, 1e-9);
    EXPECT_EQ(joined.pauses[at30],
              (std::vector<Pause>{{2000, 2600}, {9400, 10700}, {14000, 14500}}));
    EXPECT_EQ(joined.pauses[at30 + 1], (std::vector<Pause>{{10100, 10900}}))
        << "a pause that begins after the seam stays apart";

    // A loud first quarter and a quiet rest: 10 log10((1 * 10^-1 + 3 * 10^-4) / 4).
    first.loudness = -10.0;
    second.loudness = -40.0;
    const PauseSearchText uneven = joinedSearch(first, second, 4000, 16000);
    ASSERT_TRUE(uneven.loudness.has_value());
    EXPECT_NEAR(*uneven.loudness, 10 * std::log10((0.1 + 3 * 1e-4) / 4), 1e-9);
    EXPECT_EQ(uneven.pauses[at30].back(), (Pause{8000, 8500}));

    // A half that did not run through leaves the whole search without a loudness.
    second.loudness.reset();
    EXPECT_FALSE(pausesIn(joinedSearch(first, second, 10000, 16000)).has_value());
}

} // namespace
} // namespace sonvark::engine
