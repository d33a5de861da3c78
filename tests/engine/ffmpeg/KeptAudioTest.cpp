/*
 * Tests that keptAudio reads a converter probe's text and decides whether the input's audio can be
 * kept as it is, giving the extension its pieces take and the codec, and that isLosslessCodec
 * sorts codec names. Every probe text in the first test comes from the header helper, so only the
 * container list, the stream lines and the echoed name differ between cases.
 */
#include "engine/ffmpeg/KeptAudio.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sonvark::engine {
namespace {

// The probe's header as the converter prints it for one input, with the stream lines given.
std::string header(const std::string& containers, const std::string& streams,
                   const std::string& name = "/music/in") {
    // The text runs in a fixed order: the Input line with the container list and the quoted name,
    // metadata, the Duration line, the given stream lines, then the closing message. An empty
    // stream argument therefore gives a header with no Stream line at all.
    return "Input #0, " + containers + ", from '" + name +
           "':\n  Metadata:\n    title           : Talk\n  Duration: 00:01:10.00, start: "
           "0.000000, bitrate: 128 kb/s\n" +
           streams + "At least one output file must be specified\n";
}

TEST(KeptAudio, TheInputsOwnKindGivesTheExtensionOfItsPieces) {
    struct Case {
        std::string what;
        std::string text;
        std::optional<std::string> extension;
    };
    // Several container lists do not start with the expected extension: the mov,mp4 list gives m4a
    // and asf gives wma. Audio is not kept when a video stream comes first, when MP3 sits in an
    // MP4 container, for Matroska, for a header with no stream, and for an error line in place of
    // a header.
    const Case cases[] = {
        {"MP3",
         header("mp3", "  Stream #0:0: Audio: mp3 (mp3float), 44100 Hz, stereo, fltp, 128 kb/s\n"),
         "mp3"},
        {"MP3 with a cover picture",
         header("mp3",
                "  Stream #0:0: Audio: mp3 (mp3float), 44100 Hz, stereo, fltp, 128 kb/s\n"
                "  Stream #0:1: Video: mjpeg (Baseline), yuvj420p(pc), 300x300, 90k tbr, 90k tbn "
                "(attached pic)\n"),
         "mp3"},
        {"FLAC", header("flac", "  Stream #0:0: Audio: flac, 44100 Hz, stereo, s16\n"), "flac"},
        {"AAC in M4A",
         header("mov,mp4,m4a,3gp,3g2,mj2",
                "  Stream #0:0[0x1](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, "
                "stereo, fltp, 96 kb/s (default)\n"),
         "m4a"},
        {"Vorbis in OGG",
         header("ogg", "  Stream #0:0: Audio: vorbis, 44100 Hz, stereo, fltp, 112 kb/s\n"), "ogg"},
        {"Opus in OGG", header("ogg", "  Stream #0:0: Audio: opus, 48000 Hz, stereo, fltp\n"),
         "ogg"},
        {"PCM in WAVE",
         header("wav", "  Stream #0:0: Audio: pcm_s16le ([1][0][0][0] / 0x0001), 44100 Hz, 2 "
                       "channels, s16, 1411 kb/s\n"),
         "wav"},
        {"raw AAC",
         header("aac", "  Stream #0:0: Audio: aac (LC), 44100 Hz, stereo, fltp, 128 kb/s\n"),
         "aac"},
        {"WMA",
         header("asf", "  Stream #0:0: Audio: wmav2 (a[1][0][0] / 0x0161), 44100 Hz, 2 channels, "
                       "fltp, 128 kb/s\n"),
         "wma"},
        {"a video's audio is not kept",
         header("mov,mp4,m4a,3gp,3g2,mj2",
                "  Stream #0:0[0x1](und): Video: mpeg4 (Simple Profile) (mp4v / 0x7634706D), "
                "yuv420p, 64x48, 5 fps\n"
                "  Stream #0:1[0x2](und): Audio: aac (LC) (mp4a / 0x6134706D), 44100 Hz, mono, "
                "fltp, 69 kb/s (default)\n"),
         std::nullopt},
        {"MP3 in an MP4 file is not a kind that is kept",
         header(
             "mov,mp4,m4a,3gp,3g2,mj2",
             "  Stream #0:0: Audio: mp3 (mp4a / 0x6134706D), 44100 Hz, stereo, fltp, 128 kb/s\n"),
         std::nullopt},
        {"Matroska audio is not kept",
         header("matroska,webm", "  Stream #0:0: Audio: opus, 48000 Hz, stereo, fltp\n"),
         std::nullopt},
        {"no stream line: the probe did not finish", header("mp3", ""), std::nullopt},
        {"an input the converter could not open",
         "/music/in: Invalid data found when processing input\n", std::nullopt},
        {"a name that looks like a header is only a name",
         header("wav", "  Stream #0:0: Audio: pcm_s16le, 44100 Hz, 2 channels, s16\n",
                "x', from 'y\nInput #0, mp3, from 'z"),
         "wav"},
    };
    for (const Case& c : cases) {
        // Only the extension is compared, so a kept result is turned into its extension and an
        // empty one stays nullopt.
        const auto kept = keptAudio(c.text);
        EXPECT_EQ(kept ? std::optional<std::string>(kept->extension) : std::nullopt, c.extension)
            << c.what;
    }
}

// The codec decides how the audio is kept: lossy packets are copied, lossless audio is encoded
// again with its own codec, which keeps a 24-bit WAVE file 24-bit.
TEST(KeptAudio, TheCodecIsKeptAndLosslessOnesAreKnown) {
    // The expected codec is pcm_s24le, the name after Audio:, not the s32 sample format or the 24
    // bit note printed later on the same line.
    EXPECT_EQ(keptAudio(header("wav", "  Stream #0:0: Audio: pcm_s24le ([1][0][0][0] / 0x0001), "
                                      "48000 Hz, 2 channels, s32 (24 bit), 2304 kb/s\n")),
              (KeptAudio{"wav", "pcm_s24le"}));
    EXPECT_EQ(keptAudio(header("ogg", "  Stream #0:0: Audio: opus, 48000 Hz, stereo, fltp\n")),
              (KeptAudio{"ogg", "opus"}));
    // The empty name in the lossy list must not count as lossless.
    for (const char* lossless : {"flac", "pcm_s16le", "pcm_s24le", "pcm_f32le"}) {
        EXPECT_TRUE(isLosslessCodec(lossless)) << lossless;
    }
    for (const char* lossy : {"mp3", "aac", "vorbis", "opus", "ac3", "wmav2", "amr_nb", ""}) {
        EXPECT_FALSE(isLosslessCodec(lossy)) << lossy;
    }
}

} // namespace
} // namespace sonvark::engine
