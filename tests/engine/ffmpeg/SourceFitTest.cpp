/*
 * Tests how the chosen output format is fitted to the source. sourceShape reads the sample rate
 * and channel count from the probe's audio stream line. fitToEncoder compares those values with
 * what the chosen format's encoder accepts. A SourceFit holds the rate and the channels to use
 * instead, with 0 for each that stays unchanged, plus a note for the user. An empty SourceFit
 * means nothing changes.
 */
#include "engine/ffmpeg/SourceFit.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace sonvark::engine {
namespace {

using settings::Format;
using settings::kFromSource;

// Rate and channels default to kFromSource, so the pieces follow the input unless a case passes
// its own values.
settings::TypedChoices chosen(Format format, int rateHz = kFromSource, int channels = kFromSource) {
    return {format, 128, rateHz, channels};
}

// Each row holds an input against one format's encoder; what FFmpeg 5.1's encoders refuse or
// change is what has to come out here, with a line that tells the user.
TEST(SourceFitTest, WhatTheEncoderCannotTakeBecomesTheNearestItCanWithANote) {
    struct Case {
        std::string what;
        settings::TypedChoices audio;
        int rate;
        int channels;
        SourceFit fit;
    };
    // Each fitted value is the nearest the encoder accepts: for MP3, 96000 Hz drops to 48000 and
    // 7000 Hz rises to 8000. AC3 turns 22050 Hz into 32000 and 7 or 8 channels into 6. When both
    // values change, the two notes join into one line with a space between them. Input values of 0
    // are unknown and produce no fit, and the original format produces none either.
    const Case cases[] = {
        {"MP3 takes 22050 Hz mono", chosen(Format::mp3), 22050, 1, {}},
        {"MP3 takes the MPEG-2.5 rates", chosen(Format::mp3), 11025, 2, {}},
        {"96000 Hz into MP3 becomes 48000",
         chosen(Format::mp3),
         96000,
         2,
         {48000, 0, "MP3 cannot take its 96000 Hz, so its pieces have 48000 Hz."}},
        {"7000 Hz into MP3 becomes 8000",
         chosen(Format::mp3),
         7000,
         1,
         {8000, 0, "MP3 cannot take its 7000 Hz, so its pieces have 8000 Hz."}},
        {"six channels into MP3 become two",
         chosen(Format::mp3),
         44100,
         6,
         {0, 2, "MP3 cannot take its 6 channels, so its pieces have 2."}},
        {"both at once, in one line",
         chosen(Format::mpg),
         11025,
         6,
         {16000, 2,
          "MPG cannot take its 11025 Hz, so its pieces have 16000 Hz. MPG cannot take its 6 "
          "channels, so its pieces have 2."}},
        {"a chosen rate and chosen channels are no business of the input's",
         chosen(Format::mp3, 44100, 2),
         96000,
         6,
         {}},
        {"WMA takes no more than 48000 Hz and two channels",
         chosen(Format::wma, 44100, 2),
         96000,
         6,
         {48000, 2,
          "WMA cannot take its 96000 Hz, so its pieces have 48000 Hz. WMA cannot take its 6 "
          "channels, so its pieces have 2."}},
        {"WMA takes a low rate as it is", chosen(Format::wma), 7000, 1, {}},
        {"AC3 takes three rates and 5.1",
         chosen(Format::ac3),
         22050,
         6,
         {32000, 0, "AC3 cannot take its 22050 Hz, so its pieces have 32000 Hz."}},
        {"7.1 into AC3 becomes 5.1, the most it takes",
         chosen(Format::ac3),
         48000,
         8,
         {0, 6, "AC3 cannot take its 8 channels, so its pieces have 6."}},
        {"7 channels into AC3 become 6 as well",
         chosen(Format::ac3),
         44100,
         7,
         {0, 6, "AC3 cannot take its 7 channels, so its pieces have 6."}},
        {"AAC takes 96000 Hz and eight channels", chosen(Format::aac), 96000, 8, {}},
        {"twelve channels into AAC become eight",
         chosen(Format::aac),
         48000,
         12,
         {0, 8, "AAC cannot take its 12 channels, so its pieces have 8."}},
        {"sixteen channels into FLAC become eight",
         chosen(Format::flac),
         48000,
         16,
         {0, 8, "FLAC cannot take its 16 channels, so its pieces have 8."}},
        {"OGG takes any rate", chosen(Format::ogg, 44100), 7000, 8, {}},
        {"FLAC takes 192000 Hz", chosen(Format::flac), 192000, 8, {}},
        {"WAV takes anything", chosen(Format::wav), 384000, 16, {}},
        {"an input whose rate and channels are not known is left to the converter",
         chosen(Format::mp3),
         0,
         0,
         {}},
        {"AMR has its own fixed rate and channels", chosen(Format::amr), 96000, 6, {}},
        {"the original audio keeps everything", chosen(Format::original), 96000, 6, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fitToEncoder(c.audio, c.rate, c.channels), c.fit) << c.what;
    }
}

// Stream lines as FFmpeg 5.1 printed them for real files, and some it may print.
TEST(SourceFitTest, TheProbesStreamLineGivesTheRateAndTheChannels) {
    // Channel counts come from the layout word: mono is 1, stereo 2, 2.1 is 3, 5.1 and 5.1(side)
    // are 6, 7.1 is 8, and "N channels" is N. A layout the reader does not know gives the rate
    // with 0 channels. A rate that is not a number, or a missing audio line, gives an empty
    // SourceShape.
    const std::pair<std::string, SourceShape> cases[] = {
        {"Input #0, wav, from 'a.wav':\n  Duration: 00:00:01.00, bitrate: 352 kb/s\n"
         "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 22050 Hz, mono, s16, "
         "352 kb/s\n",
         {22050, 1}},
        {"  Stream #0:0[0x1](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, 5.1, fltp, "
         "172 kb/s (default)\r\n",
         {44100, 6}},
        {"  Stream #0:0: Audio: flac, 96000 Hz, 7.1, s16", {96000, 8}},
        {"  Stream #0:0: Audio: pcm_s16le, 44100 Hz, 2.1, s16, 2116 kb/s\n", {44100, 3}},
        {"  Stream #0:0: Audio: pcm_s16le, 48000 Hz, 5.1(side), s16\n", {48000, 6}},
        {"  Stream #0:0: Audio: pcm_s16le, 48000 Hz, 12 channels, s16\n", {48000, 12}},
        {"  Stream #0:0: Audio: mp3, 48000 Hz, stereo, fltp, 64 kb/s\n", {48000, 2}},
        // The cover picture comes first; the audio stream's line is the one read.
        {"  Stream #0:0: Video: mjpeg, 300x300\n  Stream #0:1: Audio: mp3, 8000 Hz, mono, "
         "fltp\n",
         {8000, 1}},
        {"  Stream #0:0: Audio: pcm_s16le, 44100 Hz, ambisonic 1, s16\n", {44100, 0}},
        {"  Stream #0:0: Audio: none\n", {}},
        {"no stream at all", {}},
        {"  Stream #0:0: Audio: pcm_s16le, x Hz, 0 channels, s16\n", {}},
    };
    // A stream line that is not audio, such as a cover picture's video line, is passed over for
    // the audio line after it.
    for (const auto& [text, shape] : cases) {
        EXPECT_EQ(sourceShape(text), shape) << text;
    }
}

} // namespace
} // namespace sonvark::engine
