/*
 * Checks two parts of driving the converter for AMR-NB: reading its encoder list and building its
 * command lines. listsAmrNbEncoder must recognize an audio encoder named or coded amr_nb only from
 * table rows. It must not be fooled by the legend, the configure banner, a wideband or video
 * entry, or error text, and it must cope with Windows line ends. conversionCommand, pieceCommand
 * and piecePath must cut AMR as 8000 Hz mono pcm_s16le WAVE into the wave folder when one is set.
 * Otherwise they must have the converter write AMR at 7.4k into the output folder.
 * encoderListCommand asks for the list without a banner.
 */
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/ConverterLists.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

// The top of the list as FFmpeg prints it, legend and all.
constexpr const char* kLegend = "Encoders:\n"
                                " V..... = Video\n"
                                " A..... = Audio\n"
                                " S..... = Subtitle\n"
                                " .F.... = Frame-level multithreading\n"
                                " ..S... = Slice-level multithreading\n"
                                " ...X.. = Codec is experimental\n"
                                " ....B. = Supports draw_horiz_band\n"
                                " .....D = Supports direct rendering method 1\n"
                                " ------\n";

TEST(EncoderListTest, FindsAnAmrNarrowbandEncoderOnlyInTheTable) {
    struct Case {
        std::string what;
        std::string list;
        bool expected;
    };
    // Other encoders, including a video row, sit in most lists so a match has to come from an AMR
    // row itself.
    const std::string others = " V....D a64multi             Multicolor charset for Commodore 64 "
                               "(codec a64_multi)\n"
                               " A....D aac                  AAC (Advanced Audio Coding)\n"
                               " A....D pcm_s16le            PCM signed 16-bit little-endian\n";
    // A row counts when its first flag is A and it names amr_nb either as the encoder or in
    // "(codec amr_nb)"; amr_wb, a V row, the configure banner and an error message do not, and an
    // empty list gives false.
    const Case cases[] = {
        {"Debian's build: no AMR encoder", kLegend + others, false},
        {"a full build with opencore",
         kLegend + others +
             " A....D libopencore_amrnb    OpenCORE AMR-NB (Adaptive Multi-Rate Narrow-Band) "
             "(codec amr_nb)\n",
         true},
        {"an encoder named after the codec", kLegend + std::string(" A....D amr_nb  AMR-NB\n"),
         true},
        {"another name, told by its codec",
         kLegend + std::string(" A..X.. amrnb_hw  Hardware AMR-NB (codec amr_nb)\n"), true},
        {"Windows line ends",
         std::string("Encoders:\r\n ------\r\n A....D libopencore_amrnb  OpenCORE AMR-NB "
                     "(codec amr_nb)\r\n"),
         true},
        {"only the wideband encoder",
         kLegend + std::string(" A....D libvo_amrwbenc  Android VisualOn AMR-WB (Adaptive "
                               "Multi-Rate Wide-Band) (codec amr_wb)\n"),
         false},
        {"a video encoder of that name", kLegend + std::string(" V....D amr_nb  not audio\n"),
         false},
        {"the banner of a build configured with opencore, without the encoder",
         "  configuration: --enable-libopencore-amrnb --enable-version3\n" + std::string(kLegend) +
             others,
         false},
        {"a converter that failed",
         "Unrecognized option 'encoders'.\nError splitting the "
         "argument list: Option not found\n",
         false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(listsAmrNbEncoder(c.list), c.expected) << c.what;
    }
}

TEST(AmrCommandsTest, WithoutTheConvertersEncoderAmrPiecesAreCutAsWaveIntoTheWaveFolder) {
    struct Case {
        std::string what;
        settings::Format format;
        std::string waveFolder;
        std::vector<std::string> tail; // after the segment length
    };
    // An empty wave folder leaves AMR to the converter; a set one turns pieces into WAVE there,
    // and a "%" in it is doubled so %05d stays the pattern's only placeholder, while a trailing
    // slash is not repeated before the name.
    const Case cases[] = {
        {"AMR, the converter encodes",
         settings::Format::amr,
         "",
         {"-y", "-vn", "-ar", "8000", "-ab", "7.4k", "-ac", "1", "/out/a b%05d.amr"}},
        {"AMR, Sonvark encodes",
         settings::Format::amr,
         "/tmp/sonvark-1000/amr",
         {"-y", "-vn", "-acodec", "pcm_s16le", "-ar", "8000", "-ac", "1",
          "/tmp/sonvark-1000/amr/a b%05d.wav"}},
        {"a % in the wave folder is doubled",
         settings::Format::amr,
         "/tmp/100%/amr/",
         {"-y", "-vn", "-acodec", "pcm_s16le", "-ar", "8000", "-ac", "1",
          "/tmp/100%%/amr/a b%05d.wav"}},
        {"the wave folder changes no other format",
         settings::Format::wav,
         "/tmp/sonvark-1000/amr",
         {"-y", "-vn", "-acodec", "pcm_s16le", "/out/a b%05d.wav"}},
    };
    for (const Case& c : cases) {
        ConverterSettings settings;
        settings.programFolder = "/opt/sonvark";
        settings.input = "/music/a b.mp3";
        settings.outputFolder = "/out";
        settings.audio.format = c.format;
        settings.amrWaveFolder = c.waveFolder;
        // Every case shares this head: the converter under data/conv in the program folder, the
        // input, the segment muxer, the 30-second segment time and timestamps reset for each
        // piece.
        std::vector<std::string> expected = {
            "/opt/sonvark/data/conv", "-i", "/music/a b.mp3",    "-f", "segment",
            "-segment_time",          "30", "-reset_timestamps", "1"};
        expected.insert(expected.end(), c.tail.begin(), c.tail.end());
        EXPECT_EQ(conversionCommand(settings, PieceLength().next("30", settings::Unit::seconds))
                      .arguments,
                  expected)
            << c.what;
    }
    // A piece's own command writes the WAVE piece into the wave folder under its own name; it
    // is one file, not a pattern, so a "%" stays as it is.
    {
        ConverterSettings settings;
        settings.programFolder = "/opt/sonvark";
        settings.input = "/music/a b.mp3";
        settings.outputFolder = "/out";
        settings.audio.format = settings::Format::amr;
        settings.amrWaveFolder = "/tmp/100%/amr";
        // The span {0, 30000} becomes -t 30, so its values are milliseconds; the single output
        // path takes piece number 1 as five digits.
        EXPECT_EQ(
            pieceCommand(settings, {0, 30000}, 1, std::nullopt).arguments,
            (std::vector<std::string>{"/opt/sonvark/data/conv", "-i", "/music/a b.mp3", "-t", "30",
                                      "-y", "-vn", "-acodec", "pcm_s16le", "-ar", "8000", "-ac",
                                      "1", "-map_chapters", "-1", "/tmp/100%/amr/a b00001.wav"}));
        // The final piece is still named as AMR in the output folder, even though its WAVE piece
        // goes to the wave folder.
        EXPECT_EQ(piecePath(settings, 1), "/out/a b00001.amr");
    }
    ConverterSettings settings;
    settings.programFolder = "/opt/sonvark";
    // Only the program folder is needed; -hide_banner keeps the configure line, which the banner
    // case shows must not count, out of the list.
    EXPECT_EQ(encoderListCommand(settings).arguments,
              (std::vector<std::string>{"/opt/sonvark/data/conv", "-hide_banner", "-encoders"}));
}

} // namespace
} // namespace sonvark::engine
