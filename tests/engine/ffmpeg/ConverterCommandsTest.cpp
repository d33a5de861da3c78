/*
 * Checks the argument lists the converter commands are built from, by comparing each one against a
 * list written out by hand. Every test starts from settingsFor, changes a few choices, and calls
 * conversionCommand, pieceCommand, copiedPiecesCommand, pauseSearchCommand or the probe and decode
 * commands. head and joined build the expected prefix that all segmenting conversions share, so
 * each case spells out only the options that vary. The piece-length checks run again under a
 * decimal-comma locale. One test starts a real child through ConsoleRunner to see that each
 * argument arrives whole. Smaller helpers such as tagOptions, piecePath, isFlacInput and
 * formatCarriesTags are checked beside the commands they feed.
 */
#include "engine/ffmpeg/ConverterCommands.h"

#include "../support/DecimalCommaLocale.h"
#include "../support/NamedFakeConv.h"
#include "../support/TestHost.h"
#include "engine/plan/PiecePlan.h"
#include "engine/process/ConsoleRunner.h"
#include "settings/SettingLists.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace sonvark::engine {
namespace {

using Arguments = std::vector<std::string>;

// Sets the fixed folders every test starts from. The expected paths below, such as
// /opt/sonvark/data/conv, /tmp/sonvark-1000/tmp.wav and /home/u/output/..., begin with these
// values, so changing one here means changing those literals.
ConverterSettings settingsFor(const std::string& input) {
    ConverterSettings settings;
    settings.programFolder = "/opt/sonvark";
    settings.stagingFolder = "/tmp/sonvark-1000";
    settings.input = input;
    settings.outputFolder = "/home/u/output";
    return settings;
}

// A 30-second length built from the default PieceLength. Its seconds appear as the -segment_time
// value "30" in head.
PieceLength thirtySeconds() {
    return PieceLength().next("30", settings::Unit::seconds);
}

// The first nine arguments of every segmenting conversion: converter path, input, the segment
// muxer, the segment length as text, and timestamps reset per piece. Tests slice exactly these
// nine, so arguments[6] is always the segment length.
Arguments head(const std::string& input, const std::string& seconds = "30") {
    return {"/opt/sonvark/data/conv", "-i", input, "-f", "segment", "-segment_time", seconds,
            "-reset_timestamps",      "1"};
}

// Takes first by value so that temporaries can be passed and calls can be chained, as in
// joined(joined(a, b), c).
Arguments joined(Arguments first, const Arguments& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

// Each case changes the start-up audio choices through choose and expects its own options between
// head and the output pattern. The pattern is the folder, the input's base name, %05d and the
// format's extension.
TEST(ConverterCommandsTest, ConversionOfEveryFormatAndChannelChoice) {
    struct Case {
        std::string what;
        std::function<void(ConverterSettings&)> choose;
        Arguments options; // between the segment length and the output pattern
        std::string pattern;
    };
    // Changes only the format, so bitrate, rate and channels keep their start-up values (128k,
    // 44100 and 2, as the first case shows).
    const auto format = [](settings::Format chosen) {
        return [chosen](ConverterSettings& c) { c.audio.format = chosen; };
    };
    const Case cases[] = {
        {"MP3 with the start-up choices",
         format(settings::Format::mp3),
         {"-y", "-map_metadata", "0", "-id3v2_version", "3", "-vn", "-ab", "128k", "-ar", "44100",
          "-ac", "2"},
         "/home/u/output/a b%05d.mp3"},
        {"MP3 mono, 320k, 12000 Hz",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::mp3;
             c.audio.channels = 1;
             c.audio.bitrateKbps = 320;
             c.audio.rateHz = 12000;
         },
         {"-y", "-map_metadata", "0", "-id3v2_version", "3", "-vn", "-ab", "320k", "-ar", "12000",
          "-ac", "1"},
         "/home/u/output/a b%05d.mp3"},
        {"WMA",
         format(settings::Format::wma),
         {"-y", "-vn", "-acodec", "wmav1"},
         "/home/u/output/a b%05d.wma"},
        {"OGG takes the channels only",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::ogg;
             c.audio.channels = 1;
             c.audio.rateHz = 8000;
         },
         {"-y", "-vn", "-ac", "1"},
         "/home/u/output/a b%05d.ogg"},
        {"OGG as the source keeps the input's channels",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::ogg;
             c.audio.channels = settings::kFromSource;
         },
         {"-y", "-vn"},
         "/home/u/output/a b%05d.ogg"},
        {"MP3 as the source leaves the rate and the channels to the input",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::mp3;
             // kFromSource drops the matching option, so neither -ar nor -ac follows the bitrate
             // here.
             c.audio.rateHz = settings::kFromSource;
             c.audio.channels = settings::kFromSource;
         },
         {"-y", "-map_metadata", "0", "-id3v2_version", "3", "-vn", "-ab", "128k"},
         "/home/u/output/a b%05d.mp3"},
        {"MP3 as the source with a rate the encoder cannot take gets the nearest",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::mp3;
             c.audio.rateHz = settings::kFromSource;
             c.audio.channels = 1;
             // When the rate is left to the input, fittedRateHz puts back -ar 48000. It is
             // appended after -ac, which is the reverse of the order used when the rate is chosen.
             c.fittedRateHz = 48000;
         },
         {"-y", "-map_metadata", "0", "-id3v2_version", "3", "-vn", "-ab", "128k", "-ac", "1",
          "-ar", "48000"},
         "/home/u/output/a b%05d.mp3"},
        {"MPG keeps the input's rate and takes the chosen channels",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::mpg;
             c.audio.rateHz = settings::kFromSource;
         },
         {"-y", "-vn", "-ab", "128k", "-ac", "2"},
         "/home/u/output/a b%05d.mpg"},
        {"WMA with more channels than its encoder takes gets two",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::wma;
             // fittedChannels adds -ac 2 to WMA, which otherwise passes no channel option, while
             // channels itself keeps its start-up value.
             c.fittedChannels = 2;
         },
         {"-y", "-vn", "-acodec", "wmav1", "-ac", "2"},
         "/home/u/output/a b%05d.wma"},
        {"AMR as the source is still fixed",
         [](ConverterSettings& c) {
             // AMR ignores kFromSource as well as any chosen bitrate or rate. In both AMR cases
             // the options are 8000 Hz, 7.4k and mono.
             c.audio.format = settings::Format::amr;
             c.audio.rateHz = settings::kFromSource;
             c.audio.channels = settings::kFromSource;
         },
         {"-y", "-vn", "-ar", "8000", "-ab", "7.4k", "-ac", "1"},
         "/home/u/output/a b%05d.amr"},
        {"WAV",
         format(settings::Format::wav),
         {"-y", "-vn", "-acodec", "pcm_s16le"},
         "/home/u/output/a b%05d.wav"},
        {"FLAC", format(settings::Format::flac), {"-y", "-vn"}, "/home/u/output/a b%05d.flac"},
        {"AC3", format(settings::Format::ac3), {"-y", "-vn"}, "/home/u/output/a b%05d.ac3"},
        {"AAC takes the bitrate only",
         [](ConverterSettings& c) {
             // Only -ab is expected for AAC. The rate and channels set here must not appear.
             c.audio.format = settings::Format::aac;
             c.audio.bitrateKbps = 32;
             c.audio.rateHz = 8000;
             c.audio.channels = 1;
         },
         {"-y", "-vn", "-ab", "32k"},
         "/home/u/output/a b%05d.aac"},
        {"AMR is fixed",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::amr;
             c.audio.bitrateKbps = 320;
             c.audio.rateHz = 48000;
         },
         {"-y", "-vn", "-ar", "8000", "-ab", "7.4k", "-ac", "1"},
         "/home/u/output/a b%05d.amr"},
        {"MPG mono",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::mpg;
             c.audio.channels = 1;
             c.audio.bitrateKbps = 192;
             c.audio.rateHz = 48000;
         },
         {"-y", "-vn", "-ab", "192k", "-ar", "48000", "-ac", "1"},
         "/home/u/output/a b%05d.mpg"},
        {"boxes without a selection fall back to the start-up items",
         [](ConverterSettings& c) {
             settings::ConversionChoices noSelection;
             // An index of -1 is a box with nothing selected. typedChoices must map each one to
             // its start-up item, which gives the same options as the first case.
             noSelection.formatIndex = -1;
             noSelection.bitrateIndex = -1;
             noSelection.rateIndex = -1;
             noSelection.channelIndex = -1;
             c.audio = settings::typedChoices(noSelection);
         },
         {"-y", "-map_metadata", "0", "-id3v2_version", "3", "-vn", "-ab", "128k", "-ar", "44100",
          "-ac", "2"},
         "/home/u/output/a b%05d.mp3"},
        {"a folder ending in / keeps one",
         [](ConverterSettings& c) {
             c.audio.format = settings::Format::wav;
             // The trailing slash must not be doubled when the base name is appended.
             c.outputFolder = "/home/u/output/";
         },
         {"-y", "-vn", "-acodec", "pcm_s16le"},
         "/home/u/output/a b%05d.wav"},
    };
    for (const Case& c : cases) {
        // Each case starts from fresh settings, so choices made in one case cannot leak into the
        // next.
        ConverterSettings settings = settingsFor("/music/a b.mp3");
        c.choose(settings);
        Arguments expected = joined(head("/music/a b.mp3"), c.options);
        expected.push_back(c.pattern);
        EXPECT_EQ(conversionCommand(settings, thirtySeconds()).arguments, expected) << c.what;
    }
}

// Shared by the plain test and the decimal-comma test. Each case parses text in the unit at
// unitIndex (0 is seconds, 1 minutes, 2 hours, as the cases show), starting from a previous
// length. Text that does not parse, or that overflows a 32-bit count of seconds, keeps the
// previous value. Rounding is half to even on the number as written, before the unit is applied:
// 2.5 minutes gives 2, which is 120 s; 3.5 gives 4, which is 240; 0.5 s gives 0.
void expectPieceLengthsRoundHalvesToEvenThenApplyTheUnit() {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    struct Case {
        std::string text;
        int unitIndex;
        std::int32_t previous;
        std::int32_t expected;
    };
    // The overflow edges: 35791394 minutes is 2147483640 seconds, just under kMax. 35791395
    // minutes is 2147483700, and 596524 hours is 2147486400; both exceed it, so those cases keep
    // the previous 7.
    const Case cases[] = {
        {"30", 0, 0, 30},
        {"2", 2, 0, 7200},
        {"2", 1, 0, 120},
        {"2.5", 1, 0, 120},
        {"3.5", 1, 0, 240},
        {"1.5", 1, 0, 120},
        {"0.5", 0, 0, 0},
        {"1e2", 0, 0, 100},
        {" 45 ", 0, 0, 45},
        {"2", -1, 0, 7200}, // any unit other than seconds and minutes counts as hours
        {"abc", 0, 0, 0},
        {"abc", 0, 45, 45},
        {"", 1, 45, 45},
        {"30s", 0, 45, 45},
        {"2147483647", 0, 0, kMax},
        {"2147483648", 0, 7, 7},
        {"35791394", 1, 0, 35791394 * 60},
        {"35791395", 1, 7, 7},
        {"596524", 2, 7, 7},
        {"1e300", 0, 7, 7},
    };
    for (const Case& c : cases) {
        // next is called on a const PieceLength, so it returns a new length rather than changing
        // previous. The ASSERT first confirms that the starting value was built as intended.
        const PieceLength previous =
            c.previous == 0
                ? PieceLength()
                : PieceLength().next(std::to_string(c.previous), settings::Unit::seconds);
        ASSERT_EQ(previous.seconds(), c.previous);
        EXPECT_EQ(previous.next(c.text, settings::unitAt(c.unitIndex)).seconds(), c.expected)
            << c.text << " unit " << c.unitIndex;
    }
}

TEST(ConverterCommandsTest, PieceLengthRoundsHalvesToEvenThenAppliesTheUnit) {
    expectPieceLengthsRoundHalvesToEvenThenApplyTheUnit();
    // Seventy seconds shows that the parsed length is what lands at arguments[6], the
    // -segment_time value.
    const PieceLength seventy = PieceLength().next("70", settings::Unit::seconds);
    EXPECT_EQ(conversionCommand(settingsFor("/m/x.mp3"), seventy).arguments[6], "70");
}

// The window's toolkit puts the C library into the user's locale; a German user's "3.5" minutes
// are still 240 seconds.
TEST(ConverterCommandsTest, PieceLengthReadsAPointUnderADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    // If the locale could not be switched, the checks below would only repeat the plain test.
    // ASSERT_NO_FATAL_FAILURE stops the test at that point instead.
    ASSERT_NO_FATAL_FAILURE(locale.expectActive());
    expectPieceLengthsRoundHalvesToEvenThenApplyTheUnit();
    // 3.5 minutes rounds half to even to 4 minutes. It must still read as 240 seconds, so the
    // first nine arguments match head with "240".
    const Arguments arguments =
        conversionCommand(settingsFor("/m/x.mp3"),
                          PieceLength().next("3.5", settings::Unit::minutes))
            .arguments;
    EXPECT_EQ(Arguments(arguments.begin(), arguments.begin() + 9), head("/m/x.mp3", "240"));
}

TEST(ConverterCommandsTest, FlacInputIsProbedItselfAndDecodedOnlyAsAFallback) {
    // A FLAC input is probed directly. decodeCommand writes tmp.wav into the staging folder using
    // one thread, and decodedProbeCommand probes that file instead.
    const ConverterSettings flac = settingsFor("/music/Song.Live.flac");
    EXPECT_EQ(probeCommand(flac).arguments,
              (Arguments{"/opt/sonvark/data/conv", "-i", "/music/Song.Live.flac"}));
    EXPECT_EQ(decodeCommand(flac).arguments,
              (Arguments{"/opt/sonvark/data/conv", "-threads", "1", "-i", "/music/Song.Live.flac",
                         "/tmp/sonvark-1000/tmp.wav"}));
    EXPECT_EQ(decodedProbeCommand(flac).arguments,
              (Arguments{"/opt/sonvark/data/conv", "-i", "/tmp/sonvark-1000/tmp.wav"}));
    // The pieces are still made from the input itself and named after it.
    const Arguments conversion = conversionCommand(flac, thirtySeconds()).arguments;
    EXPECT_EQ(conversion[2], "/music/Song.Live.flac");
    // Only the last extension is dropped, so Song.Live keeps its inner dot.
    EXPECT_EQ(conversion.back(), "/home/u/output/Song.Live%05d.mp3");
}

TEST(ConverterCommandsTest, PiecesTakeTheBaseNameTheRunChose) {
    ConverterSettings settings = settingsFor("/music/x.wav");
    // pieceBaseName replaces the name taken from the input.
    settings.pieceBaseName = "x (2)";
    EXPECT_EQ(conversionCommand(settings, thirtySeconds()).arguments.back(),
              "/home/u/output/x (2)%05d.mp3");
    // A name without an extension is its own base name, so such files do not share pieces.
    EXPECT_EQ(conversionCommand(settingsFor("/music/interview"), thirtySeconds()).arguments.back(),
              "/home/u/output/interview%05d.mp3");
}

TEST(ConverterCommandsTest, FlacIsTheLastFourLettersInAnyCase) {
    // The last four characters must equal flac in any case. So superflac matches, while a.fla, a
    // name ending in .mp3, and anything shorter than four characters do not.
    const std::pair<std::string, bool> cases[] = {
        {"/m/a.flac", true},      {"/m/a.FLAC", true}, {"/m/a.FlAc", true}, {"/m/superflac", true},
        {"/m/a.flac.mp3", false}, {"/m/a.fla", false}, {"lac", false},      {"", false},
    };
    for (const auto& [path, flac] : cases) {
        EXPECT_EQ(isFlacInput(path), flac) << path;
    }
}

TEST(ConverterCommandsTest, PercentInFolderOrNameIsWrittenTwice) {
    // Folder and name both go into a pattern whose %05d the converter expands, so every literal %
    // is doubled. outputFolderPattern does the same for a folder on its own.
    ConverterSettings settings = settingsFor("/music/100% Hits.mp3");
    settings.outputFolder = "/home/u/50%off";
    EXPECT_EQ(conversionCommand(settings, thirtySeconds()).arguments.back(),
              "/home/u/50%%off/100%% Hits%05d.mp3");
    EXPECT_EQ(outputFolderPattern("/a%b/"), "/a%%b/");
}

TEST(ConverterCommandsTest, TextFormShowsTheWholeCommand) {
    // render joins the arguments with spaces and quotes the one that contains a space.
    EXPECT_EQ(probeCommand(settingsFor("/music/a b.mp3")).render(),
              "/opt/sonvark/data/conv -i \"/music/a b.mp3\"");
}

// A piece of a file whose length is known is encoded on its own: its start and length bound the
// converter's reading, a second before the piece is decoded and dropped, and the numbered tags
// go in after the format's own options.
TEST(ConverterCommandsTest, PieceCommandsCutTheirSpanAndCarryTheirNumber) {
    // The options MP3 gets from the start-up choices. Every expected piece command places them
    // between the span options and the tags.
    const Arguments mp3Options{"-y",  "-map_metadata", "0",   "-id3v2_version", "3",   "-vn",
                               "-ab", "128k",          "-ar", "44100",          "-ac", "2"};
    const PieceTags second = numberedTags("Talk", 2, 4);
    struct Case {
        std::string what;
        PieceSpan piece;
        int index;
        std::optional<PieceTags> tags;
        Arguments beforeOptions; // after the converter's path
        Arguments afterOptions;  // before the piece's path
        std::string path;
    };
    // Spans are {start, length} in milliseconds, and the last piece has no length. The command
    // seeks one second early before -i, then by one second after it: 30000 ms gives -ss 29, then
    // -ss 1. A start under one second seeks to 0 and keeps the rest: 500 ms gives -ss 0, then -ss
    // 0.5. Lengths print as seconds without trailing zeros, so 2250 becomes 2.25.
    const Case cases[] = {
        {"the first piece starts at the start",
         {0, 30000},
         0,
         std::nullopt,
         {"-i", "/music/a b.mp3", "-t", "30"},
         {},
         "/home/u/output/a b00000.mp3"},
        {"a middle piece with its number",
         {30000, 30000},
         1,
         second,
         {"-ss", "29", "-i", "/music/a b.mp3", "-ss", "1", "-t", "30"},
         {"-metadata", "title=Talk (2/4)", "-metadata", "track=2/4"},
         "/home/u/output/a b00001.mp3"},
        {"the last piece runs to the end of the input",
         {90000, std::nullopt},
         3,
         std::nullopt,
         {"-ss", "89", "-i", "/music/a b.mp3", "-ss", "1"},
         {},
         "/home/u/output/a b00003.mp3"},
        {"a start within the first second has a shorter lead-in",
         {500, 2250},
         1,
         std::nullopt,
         {"-ss", "0", "-i", "/music/a b.mp3", "-ss", "0.5", "-t", "2.25"},
         {},
         "/home/u/output/a b00001.mp3"},
        {"numbers past five digits grow",
         {123456000, 1000},
         123456,
         std::nullopt,
         {"-ss", "123455", "-i", "/music/a b.mp3", "-ss", "1", "-t", "1"},
         {},
         "/home/u/output/a b123456.mp3"},
    };
    for (const Case& c : cases) {
        // The expected arguments follow the order the command must keep: path, span, format
        // options, tags, chapters option, output path.
        Arguments expected = joined({"/opt/sonvark/data/conv"}, c.beforeOptions);
        expected = joined(joined(expected, mp3Options), c.afterOptions);
        // A piece that is not the whole input carries none of the input's chapters.
        if (c.piece.startMilliseconds > 0 || c.piece.lengthMilliseconds) {
            expected = joined(expected, {"-map_chapters", "-1"});
        }
        expected.push_back(c.path);
        // The index, not the span, sets the number in the file name. It is padded to five digits,
        // and longer numbers stay whole, as 123456 shows.
        EXPECT_EQ(pieceCommand(settingsFor("/music/a b.mp3"), c.piece, c.index, c.tags).arguments,
                  expected)
            << c.what;
    }
}

TEST(ConverterCommandsTest, PieceSecondsKeepTheirPointUnderADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    ASSERT_NO_FATAL_FAILURE(locale.expectActive());
    const Arguments arguments =
        pieceCommand(settingsFor("/m/x.mp3"), {1500, 2050}, 1, std::nullopt).arguments;
    // The slice skips the converter path and stops before the format options.
    EXPECT_EQ(Arguments(arguments.begin() + 1, arguments.begin() + 9),
              (Arguments{"-ss", "0.5", "-i", "/m/x.mp3", "-ss", "1", "-t", "2.05"}));
}

TEST(ConverterCommandsTest, APiecePathIsAFileNameNotAPattern) {
    // A piece command names a single file rather than a pattern, so % stays single and the
    // folder's trailing slash is not doubled. piecePath builds the same name for any index and
    // follows pieceBaseName.
    ConverterSettings settings = settingsFor("/music/100% Hits.mp3");
    settings.outputFolder = "/home/u/50%off/";
    settings.audio.format = settings::Format::flac;
    EXPECT_EQ(pieceCommand(settings, {0, std::nullopt}, 0, std::nullopt).arguments.back(),
              "/home/u/50%off/100% Hits00000.flac");
    settings.pieceBaseName = "x (2)";
    EXPECT_EQ(piecePath(settings, 7), "/home/u/50%off/x (2)00007.flac");
}

TEST(ConverterCommandsTest, OnlyFormatsWithTagsGetNumbers) {
    // MP3, WMA, OGG, WAV, FLAC, AC3, AAC, AMR, MPG
    const bool carries[] = {true, true, true, false, true, false, false, false, false};
    for (int format = 0; format < 9; ++format) {
        EXPECT_EQ(formatCarriesTags(static_cast<settings::Format>(format)), carries[format])
            << format;
    }
    // numberedTags appends " (n/total)" to the title and uses n/total as the track. This holds
    // even when the title already ends in parentheses.
    EXPECT_EQ(numberedTags("Talk", 2, 4), (PieceTags{"Talk (2/4)", "2/4"}));
    EXPECT_EQ(numberedTags("A (live)", 10, 12), (PieceTags{"A (live) (10/12)", "10/12"}));
}

// A piece's own tags from its plan (a chapter's title and reader) win over the numbered ones;
// a piece without them is numbered after the title, and without a title gets no tags at all.
TEST(ConverterCommandsTest, APiecesOwnTagsComeBeforeTheNumberedOnes) {
    // The first piece has a title, track and artist, the second lacks an artist, and the last has
    // no tags of its own.
    const std::vector<PieceSpan> plan = {{0, 1000, PieceTags{"Opening", "1/3", "Ann"}},
                                         {1000, 1000, PieceTags{"Road", "2/3"}},
                                         {2000, std::nullopt}};
    using Options = std::vector<std::string>;
    // A piece's own tags are used even when a title is given, and the artist option comes after
    // title and track.
    EXPECT_EQ(tagOptions(plan, 0, std::string("Book")),
              (Options{"-metadata", "title=Opening", "-metadata", "track=1/3", "-metadata",
                       "artist=Ann"}));
    EXPECT_EQ(tagOptions(plan, 1, std::nullopt),
              (Options{"-metadata", "title=Road", "-metadata", "track=2/3"}));
    // Without its own tags, a piece takes its number from its index plus one and the plan's size:
    // index 2 of 3 gives 3/3.
    EXPECT_EQ(tagOptions(plan, 2, std::string("Book")),
              (Options{"-metadata", "title=Book (3/3)", "-metadata", "track=3/3"}));
    EXPECT_TRUE(tagOptions(plan, 2, std::nullopt).empty());
}

// Every awkward name must reach a real child as exactly one argument, unchanged.
TEST(ConverterCommandsTest, AwkwardNamesReachTheChildAsSingleArguments) {
    // The runner takes a code page and a WatchedConverter. This test reads only the output that
    // runToEnd returns.
    const auto codePage = platform::makeUtf8CodePage();
    WatchedConverter watched;
    ConsoleRunner runner(*codePage, watched);

    const std::string names[] = {
        "say \"hi\"", "$(touch /tmp/sonvark-pwned)", "a;b",      "-leading dash", "new\nline",
        "Ünïcødé 歌", "back`tick` & pipe | star *",  "'single'",
    };
    for (const std::string& name : names) {
        ConverterSettings settings = settingsFor("/music/" + name + ".mp3");
        settings.outputFolder = "/out/" + name;
        CommandLine command = conversionCommand(settings, thirtySeconds());
        // The real path is swapped for the fake converter, and "args" is appended. The fake's
        // output is expected to list every argument, its own path first, each in brackets on its
        // own line. Any argument split or altered on the way would change that text.
        command.arguments[0] = SONVARK_FAKECONV;
        command.arguments.push_back("args");

        std::string expected;
        for (const std::string& argument : command.arguments) {
            expected += "[" + argument + "]\n";
        }
        EXPECT_EQ(runner.runToEnd(command)->output, expected) << name;
    }
}

} // namespace
} // namespace sonvark::engine

namespace sonvark::engine {
namespace {

// The original audio: pieces of the input's own kind copy its audio stream, opened at the piece
// itself since nothing is decoded; an input whose audio cannot be kept becomes MP3 without
// reading the disabled boxes.
TEST(ConverterCommandsTest, OriginalAudioIsCopiedInTheInputsOwnKind) {
    // With the Original format, keptExtension and keptCodec describe the input's audio. An empty
    // keptExtension means the audio cannot be kept.
    struct Case {
        std::string what;
        std::string kept;
        std::string codec;
        PieceSpan piece;
        Arguments expected; // after the converter's path
        bool carriesTags;
    };
    // Kept pieces seek straight to their start with no lead-in, so 60000 ms gives -ss 60. FLAC and
    // PCM name their encoder instead of copy, and -id3v2_version 3 appears only for MP3. The MP3
    // fallback keeps the one-second lead-in of encoded pieces.
    const Case cases[] = {
        {"an MP3 piece in the middle",
         "mp3",
         "mp3",
         {60000, 30000},
         {"-ss", "60", "-i", "/music/a b.x", "-t", "30", "-y", "-map", "0:a:0", "-c:a", "copy",
          "-id3v2_version", "3", "/home/u/output/a b00002.mp3"},
         true},
        {"the first FLAC piece is encoded again, losslessly and to the sample",
         "flac",
         "flac",
         {0, 29500},
         {"-i", "/music/a b.x", "-t", "29.5", "-y", "-map", "0:a:0", "-c:a", "flac",
          "/home/u/output/a b00000.flac"},
         true},
        {"the last M4A piece",
         "m4a",
         "aac",
         {57250, std::nullopt},
         {"-ss", "57.25", "-i", "/music/a b.x", "-y", "-map", "0:a:0", "-c:a", "copy",
          "/home/u/output/a b00001.m4a"},
         true},
        {"a 24-bit WAVE piece stays 24-bit and has no tags",
         "wav",
         "pcm_s24le",
         {0, 30000},
         {"-i", "/music/a b.x", "-t", "30", "-y", "-map", "0:a:0", "-c:a", "pcm_s24le",
          "/home/u/output/a b00000.wav"},
         false},
        {"audio that cannot be kept is encoded to MP3 after a lead-in",
         "",
         "",
         {60000, 30000},
         {"-ss", "59", "-i", "/music/a b.x", "-ss", "1", "-t", "30", "-y", "-map_metadata", "0",
          "-id3v2_version", "3", "-vn", "-ab", "128k", "/home/u/output/a b00002.mp3"},
         true},
    };
    for (const Case& c : cases) {
        ConverterSettings settings = settingsFor("/music/a b.x");
        settings.audio.format = settings::Format::original;
        settings.audio.bitrateKbps = 32; // disabled while Original is chosen: never read
        settings.keptExtension = c.kept;
        settings.keptCodec = c.codec;
        // Dividing the start by 30000 gives the index that appears in the file name: 60000 gives
        // 2, and 57250 gives 1.
        const int index = static_cast<int>(c.piece.startMilliseconds / 30000);
        Arguments expected = joined({"/opt/sonvark/data/conv"}, c.expected);
        if (c.piece.startMilliseconds > 0 || c.piece.lengthMilliseconds) {
            // The chapters option goes just before the output path, after any format options.
            expected.insert(expected.end() - 1, {"-map_chapters", "-1"});
        }
        EXPECT_EQ(pieceCommand(settings, c.piece, index, std::nullopt).arguments, expected)
            << c.what;
        // With an empty keptExtension the extension falls back to mp3. Tags follow the kind that
        // is kept, and in these cases only WAVE carries none.
        EXPECT_EQ(keepsOriginalAudio(settings), !c.kept.empty()) << c.what;
        EXPECT_EQ(formatCarriesTags(settings), c.carriesTags) << c.what;
        EXPECT_EQ(pieceExtension(settings), c.kept.empty() ? "mp3" : c.kept) << c.what;
    }
    // A whole-file cut of an input of unknown length copies as well.
    ConverterSettings settings = settingsFor("/music/a b.x");
    settings.audio.format = settings::Format::original;
    settings.keptExtension = "ogg";
    settings.keptCodec = "vorbis";
    // conversionCommand still segments with head, then copies the first audio stream into pieces
    // with the kept extension.
    EXPECT_EQ(conversionCommand(settings, thirtySeconds()).arguments,
              joined(head("/music/a b.x"),
                     {"-y", "-map", "0:a:0", "-c:a", "copy", "/home/u/output/a b%05d.ogg"}));
}

// The halves of a search side by side: the first stops at the seam, the second starts there.
TEST(ConverterCommandsTest, APauseSearchOfAPartSeeksAndStopsBeforeTheInput) {
    const ConverterSettings settings = settingsFor("/music/a b.mp3");
    // Called with only the settings, pauseSearchCommand scans the whole input. A start or end in
    // milliseconds inserts -ss or -t at index 2, after -hide_banner and before -i, so the
    // converter seeks or stops within the input itself.
    const Arguments whole = pauseSearchCommand(settings).arguments;
    const auto withPart = [&](Arguments part) {
        Arguments expected = whole;
        expected.insert(expected.begin() + 2, part.begin(), part.end());
        return expected;
    };
    // A start of 0 adds no -ss, and 900250 ms prints as 900.25. With no end given, no -t is added.
    EXPECT_EQ(pauseSearchCommand(settings, 0, 900250).arguments, withPart({"-t", "900.25"}));
    EXPECT_EQ(pauseSearchCommand(settings, 900250).arguments, withPart({"-ss", "900.25"}));
}

// Copied pieces come many to a command that reads the input once: a first output to nothing
// spans them all for the progress, then each piece with its place in the span, its length and
// its numbered tags.
TEST(ConverterCommandsTest, CopiedPiecesShareOneCommandThatReadsTheInputOnce) {
    ConverterSettings settings = settingsFor("/music/a b.x");
    settings.audio.format = settings::Format::original;
    settings.keptExtension = "mp3";
    settings.keptCodec = "mp3";
    // The options that every copied MP3 piece repeats before its place.
    const Arguments mp3 = {"-y", "-map", "0:a:0", "-c:a", "copy", "-id3v2_version", "3"};
    // The third span has no length and runs to the end of the input.
    const std::vector<PieceSpan> plan = {{0, 28400}, {28400, 29750}, {58150, std::nullopt}};

    // count tells the caller how many pieces of the plan, counted from first, this command covers.
    CopiedPieces all = copiedPiecesCommand(settings, plan, 0, std::string("Talk"));
    EXPECT_EQ(all.count, 3u);
    // The null output maps the same audio with no -ss or -t. With the first piece at 0 and the
    // last piece open, it spans the whole input.
    Arguments expected = {"/opt/sonvark/data/conv",
                          "-i",
                          "/music/a b.x",
                          "-map",
                          "0:a:0",
                          "-c:a",
                          "copy",
                          "-f",
                          "null",
                          "-"};
    // Each piece repeats the copy options, then its place relative to the command's start, then
    // tags numbered against the whole plan, then the chapters option and its path.
    const auto piece = [&](Arguments place, const std::string& number, const std::string& path) {
        expected.insert(expected.end(), mp3.begin(), mp3.end());
        expected.insert(expected.end(), place.begin(), place.end());
        expected.insert(expected.end(),
                        {"-metadata", "title=Talk (" + number + ")", "-metadata", "track=" + number,
                         "-map_chapters", "-1", "/home/u/output/a b" + path});
    };
    // The first piece starts where the command starts, so it gets only -t.
    piece({"-t", "28.4"}, "1/3", "00000.mp3");
    piece({"-ss", "28.4", "-t", "29.75"}, "2/3", "00001.mp3");
    // The last MP3 piece, which does not begin with the input, is written without the header
    // whose encoder delay the converter would garble.
    piece({"-ss", "58.15", "-write_xing", "0"}, "3/3", "00002.mp3");
    EXPECT_EQ(all.command.arguments, expected);

    // A command that begins later seeks to its first piece, counts its pieces' places from
    // there, and its span ends with its last piece.
    const CopiedPieces middle = copiedPiecesCommand(settings, {plan[0], plan[1]}, 1, std::nullopt);
    EXPECT_EQ(middle.count, 1u);
    EXPECT_EQ(
        middle.command.arguments,
        joined({"/opt/sonvark/data/conv", "-ss", "28.4", "-i", "/music/a b.x", "-map", "0:a:0",
                "-c:a", "copy", "-t", "29.75", "-f", "null", "-"},
               joined(mp3, {"-t", "29.75", "-map_chapters", "-1", "/home/u/output/a b00001.mp3"})));
}

// The pieces of a long file are spread over commands of at most so many pieces and about so
// many characters, and each command takes at least one piece.
TEST(ConverterCommandsTest, CopyingCommandsStayWithinTheirPiecesAndLength) {
    ConverterSettings settings = settingsFor("/music/a b.x");
    settings.audio.format = settings::Format::original;
    settings.keptExtension = "ogg";
    settings.keptCodec = "vorbis";
    // planPieces splits an hour into 60-second spans. The expected counts show that each command
    // takes at most kMostPiecesPerCopy pieces, with 12 left over for a third command.
    const std::vector<PieceSpan> plan = planPieces(3600 * 1000, 60);
    std::vector<size_t> counts;
    // first advances by each count, so a zero count would loop forever. The ASSERT ends the test
    // instead.
    for (size_t first = 0; first < plan.size();) {
        const CopiedPieces copied = copiedPiecesCommand(settings, plan, first, std::nullopt);
        ASSERT_GT(copied.count, 0u);
        counts.push_back(copied.count);
        first += copied.count;
    }
    EXPECT_EQ(counts, (std::vector<size_t>{kMostPiecesPerCopy, kMostPiecesPerCopy, 12}));

    // A title a third of kLongestCopyCommand long makes every piece's tags so large that the
    // length limit, not the piece limit, decides the count.
    const std::string longTitle(kLongestCopyCommand / 3, 'T');
    size_t commands = 0;
    for (size_t first = 0; first < plan.size(); ++commands) {
        const CopiedPieces copied = copiedPiecesCommand(settings, plan, first, longTitle);
        ASSERT_GT(copied.count, 0u);
        size_t characters = 0;
        for (const std::string& argument : copied.command.arguments) {
            // Each argument is measured with three characters to spare. A command of a single
            // piece may exceed the limit, because every command must take at least one piece.
            characters += argument.size() + 3;
        }
        EXPECT_TRUE(copied.count == 1 || characters <= kLongestCopyCommand) << characters;
        first += copied.count;
    }
    EXPECT_GE(commands, 20u) << "two pieces of such titles fill a command";
}

// One pass: every detector is named after its threshold, which is what the reader of its text
// goes by, and the loudness summary is the last filter's.
TEST(ConverterCommandsTest, ThePauseSearchListensAtEveryThresholdInOnePass) {
    const Arguments arguments = pauseSearchCommand(settingsFor("/music/a b.mp3")).arguments;
    // Fourteen arguments: ten up to -af, one filter chain, then -f null - so that nothing is
    // written.
    ASSERT_EQ(arguments.size(), 14u);
    EXPECT_EQ(Arguments(arguments.begin(), arguments.begin() + 10),
              (Arguments{"/opt/sonvark/data/conv", "-hide_banner", "-i", "/music/a b.mp3", "-vn",
                         "-sn", "-dn", "-map", "0:a:0", "-af"}));
    // The chain resamples to 8000 Hz float in frames of 4000 samples. For each threshold, a
    // silencedetect is followed by ametadata filters that print its starts and ends under names
    // such as s25 and e25 and then delete the keys. ebur128 ends the chain with a verbose frame
    // log.
    const std::string& filters = arguments[10];
    EXPECT_TRUE(filters.starts_with(
        "aresample=8000:filter_size=4:phase_shift=4,aformat="
        "sample_fmts=flt,asetnsamples=n=4000,silencedetect=noise=-25dB:duration=0.3,ametadata@s25="
        "mode=print:key=lavfi.silence_start,"
        "ametadata@e25=mode=print:key=lavfi.silence_end,ametadata=mode=delete,silencedetect="))
        << filters;
    EXPECT_NE(filters.find(",silencedetect=noise=-90dB:duration=0.3,ametadata@s90=mode=print:key="
                           "lavfi.silence_start,ametadata@e90=mode=print:key=lavfi.silence_end,"
                           "ametadata=mode=delete,ebur128"),
              std::string::npos)
        << filters;
    EXPECT_TRUE(filters.ends_with(",ebur128=framelog=verbose"));
    EXPECT_EQ(Arguments(arguments.end() - 3, arguments.end()), (Arguments{"-f", "null", "-"}));
}

} // namespace
} // namespace sonvark::engine
