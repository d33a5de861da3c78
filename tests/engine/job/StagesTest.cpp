/*
 * Tests each stage of one file's job (probe, decode, converter questions, pause search and piece
 * writing) against scripted converters, which answer each command by matching text in it, and a
 * StageContext that records what the run is asked and shown. Each test scripts what the converters
 * print, builds a JobFile or a whole FileJob, calls start and then step until the stage or job
 * names what follows, and checks that variant and the fields the stage filled in on the file. The
 * fixture's scratch folder and its context are shared within a test, so loops over cases either
 * replace the scripted converters or build a fresh context for each case. HalvedSearchTest adds a
 * two-minute file whose duration is already read, and PiecesStageTest adds scripts for the
 * commands that write pieces.
 */
#include "ScratchFolder.h"
#include "StageContext.h"
#include "engine/ffmpeg/MediaReader.h"
#include "engine/ffmpeg/PauseSearch.h"
#include "engine/job/ConverterQuestionStage.h"
#include "engine/job/DecodeStage.h"
#include "engine/job/FileJob.h"
#include "engine/job/PauseSearchStage.h"
#include "engine/job/ProbeStage.h"
#include "engine/plan/ChapterPlan.h"
#include "engine/plan/PiecePlan.h"
#include "settings/TypedChoices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;
using test::ConverterScript;

// A probe's duration line as the converter prints it; its "00:00:05.00," reads as 5 seconds
// because the comma after the time is ignored.
constexpr const char* kFiveSeconds =
    "  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s\n";
constexpr const char* kTwoMinutes = "  Duration: 00:02:00.00, start: 0.000000, bitrate: 128 kb/s\n";
// "N/A" gives no time, so a file probed with this line has no known length and the stage must
// choose between decoding first and cutting as it goes.
constexpr const char* kNoDuration = "  Duration: N/A, bitrate: N/A\n";

// What a pause search prints for an input of -20 LUFS with one pause, its times counted from
// where the search starts.
std::string searchText(double pauseStart, double pauseEnd) {
    // The filter labels carry the negated threshold that pauseThresholdFor gives for -20 LUFS,
    // which is the loudness the summary lines at the end report, so the labels and the loudness
    // belong to the same search.
    const std::string detector = std::to_string(-pauseThresholdFor(-20.0));
    // One pause with its start and end lines, a progress line, then the integrated loudness
    // summary that closes a search's output.
    return "[ametadata@s" + detector + " @ 0x1] lavfi.silence_start=" + std::to_string(pauseStart) +
           "\n[ametadata@e" + detector + " @ 0x1] lavfi.silence_end=" + std::to_string(pauseEnd) +
           "\nsize=N/A time=00:00:30.00 bitrate=N/A\n  Integrated loudness:\n"
           "    I:         -20.0 LUFS\n";
}

// Gives each test a scratch folder with "out" for pieces and "staging" for the run's staging
// folder, plus a StageContext whose scripts each test fills in.
class StagesTest : public ::testing::Test {
protected:
    // The staging path is set on the context here, before any file is built, because settingsFor
    // copies context.staging into every file's settings.
    void SetUp() override {
        fs::create_directories(folder.root() / "out");
        context.staging = folder.text("staging");
        fs::create_directories(context.staging);
    }

    // Builds settings from the audio choices, the out folder, a program path, the staging folder
    // and the input inside the scratch folder; the last two fields stay empty and zero.
    ConverterSettings settingsFor(const std::string& name,
                                  settings::Format format = settings::Format::mp3) {
        settings::TypedChoices audio;
        audio.format = format;
        return {audio, outFolder(), folder.text("program"), context.staging, folder.text(name), {},
                0};
    }

    std::string outFolder() const { return folder.text("out"); }

    // The piece length goes through PieceLength as text with a seconds unit, as a user's entry
    // would; two seconds cuts a five-second input into pieces at 0, 2 and 4 s.
    std::unique_ptr<JobFile> fileFor(const std::string& name, std::int32_t pieceSeconds = 2,
                                     settings::Format format = settings::Format::mp3) {
        return std::make_unique<JobFile>(
            context.optionValues, settingsFor(name, format),
            PieceLength{}.next(std::to_string(pieceSeconds), settings::Unit::seconds));
    }

    // Starts the stage and steps it until it names what follows; a stage that never does
    // fails the test rather than hanging it.
    template <typename Stage> StageResult drive(Stage& stage, JobFile& file) {
        // A result holding StageGoes means the stage is still busy, so stepping continues; the cap
        // of 1000 steps turns a stage that never finishes into a failed expectation.
        StageResult result = stage.start(file, context);
        for (int i = 0; i < 1000 && std::holds_alternative<StageGoes>(result); ++i) {
            result = stage.step(file, context);
        }
        return result;
    }

    // Drives a whole FileJob the same way, where JobGoes marks a job still running.
    JobStep driveJob(FileJob& job) {
        JobStep result = job.start(context);
        for (int i = 0; i < 1000 && std::holds_alternative<JobGoes>(result); ++i) {
            result = job.step(context);
        }
        return result;
    }

    // Sorted, because directory_iterator gives no fixed order.
    std::vector<std::string> outputNames() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.root() / "out")) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    test::ScratchFolder folder{"stages"};
    test::StageContext context;
};

// The same missing duration leads to different stages depending on the input: the mp3 goes
// straight to conversion and is cut as it goes, while the flac is decoded first. Either way, no
// duration leaves totalSeconds at 0.
TEST_F(StagesTest, TheProbeNamesWhatFollowsFromTheDurationItFound) {
    struct Case {
        const char* input;
        const char* printed;
        bool decodes;
        std::int32_t seconds;
    };
    const Case cases[] = {
        {"a.mp3", kFiveSeconds, false, 5},
        {"b.flac", kFiveSeconds, false, 5},
        {"c.mp3", kNoDuration, false, 0}, // cut as it goes
        {"d.flac", kNoDuration, true, 0}, // decoded first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Status 1 does not stop the stage from reading the printed duration, as the expected 5
        // seconds shows.
        context.scripted.when(c.input, {.prints = {"Input #0\n", c.printed}, .exitStatus = 1});
        auto file = fileFor(c.input);
        ProbeStage probe;
        const StageResult result = drive(probe, *file);
        EXPECT_EQ(std::holds_alternative<ToDecode>(result), c.decodes);
        EXPECT_EQ(std::holds_alternative<ToConversion>(result), !c.decodes);
        EXPECT_EQ(file->totalSeconds, c.seconds);
    }
}

TEST_F(StagesTest, AProbeThatCannotStartEndsTheRunAndAStoppedOneIsOverWhenItsConverterIs) {
    // A converter that cannot start makes the probe return ConverterMissing, which carries the
    // failure's kind.
    context.scripted.when("gone.mp3", {.startFailure = Failure::Kind::ConverterNotFound});
    // holds keeps the scripted process running, so all 1000 steps return StageGoes.
    context.scripted.when("held.mp3", {.prints = {kFiveSeconds}, .holds = true});
    auto gone = fileFor("gone.mp3");
    ProbeStage failing;
    const StageResult result = drive(failing, *gone);
    ASSERT_TRUE(std::holds_alternative<ConverterMissing>(result));
    EXPECT_EQ(std::get<ConverterMissing>(result).failure.kind, Failure::Kind::ConverterNotFound);

    auto held = fileFor("held.mp3");
    ProbeStage holding;
    EXPECT_TRUE(std::holds_alternative<StageGoes>(drive(holding, *held)));
    // letEnd reports the stage as over only after its converter has ended; asking all the scripted
    // converters to end is what makes it over.
    EXPECT_FALSE(holding.letEnd().over);
    context.scripted.askAllToEnd();
    EXPECT_TRUE(holding.letEnd().over);
    EXPECT_FALSE(context.scripted.anyRunning());
}

TEST_F(StagesTest, OriginalAudioIsKeptWhenTheProbeNamesItsKindAndConvertedWithANoteOtherwise) {
    context.scripted.when("song.mp3", {.prints = {"Input #0, mp3, from 'song.mp3':\n", kFiveSeconds,
                                                  "  Stream #0:0: Audio: mp3, 44100 Hz, "
                                                  "stereo, fltp, 128 kb/s\n"}});
    context.scripted.when("film.mkv",
                          {.prints = {"Input #0, matroska,webm, from 'film.mkv':\n", kFiveSeconds,
                                      "  Stream #0:0: Video: h264, yuv420p\n"}});
    // With the original format kept, a probe that names an mp3 container and an audio stream sets
    // the extension to keep. The matroska file with a video stream gets none, and it gets a note
    // saying it was converted to MP3.
    auto song = fileFor("song.mp3", 2, settings::Format::original);
    ProbeStage songProbe;
    (void)drive(songProbe, *song);
    EXPECT_EQ(song->settings.keptExtension, "mp3");
    EXPECT_TRUE(song->note.empty());

    auto film = fileFor("film.mkv", 2, settings::Format::original);
    ProbeStage filmProbe;
    (void)drive(filmProbe, *film);
    EXPECT_TRUE(film->settings.keptExtension.empty());
    EXPECT_NE(film->note.find("Converted to MP3"), std::string::npos);
}

// A reader in process that knows the facts of some files by their paths and of no others.
class KnownFacts : public MediaReader {
public:
    // Looks facts up by file name alone, so a path in any folder matches; names not in the map
    // give nullopt, which sends the file to the probe process.
    std::optional<MediaFacts> read(const std::string& path) const override {
        const auto known = facts.find(fs::path(path).filename().string());
        return known == facts.end() ? std::nullopt : std::optional(known->second);
    }
    std::map<std::string, MediaFacts> facts;
};

// Every file gets 44100 Hz stereo unless a test changes it; a nullopt length leaves the facts with
// no duration.
MediaFacts factsOf(const std::string& containers, const std::string& codec,
                   std::optional<std::int64_t> microseconds) {
    MediaFacts facts;
    facts.containers = containers;
    facts.audioCodec = codec;
    facts.sampleRate = 44100;
    facts.channels = 2;
    setDuration(facts, microseconds);
    return facts;
}

// The input's rate and channels, which "As the source" keeps or fits to the encoder, come from
// the reader in process or else from the probe's stream line.
TEST_F(StagesTest, TheProbeTellsTheInputsRateAndChannelsEitherWay) {
    // studio.wav is known to the reader, with a rate and channel count unlike the defaults;
    // talk.mp3 is not known, so its 22050 Hz mono comes from the probe's stream line.
    KnownFacts reader;
    reader.facts["studio.wav"] = factsOf("wav", "pcm_s24le", 3'000'000);
    reader.facts["studio.wav"].sampleRate = 96000;
    reader.facts["studio.wav"].channels = 6;
    context.reader = &reader;
    context.scripted.when("talk.mp3", {.prints = {"Input #0, mp3, from 'talk.mp3':\n", kFiveSeconds,
                                                  "  Stream #0:0: Audio: mp3, 22050 Hz, "
                                                  "mono, fltp, 32 kb/s\n"}});
    const std::pair<const char*, std::pair<int, int>> cases[] = {
        {"studio.wav", {96000, 6}},
        {"talk.mp3", {22050, 1}},
    };
    for (const auto& [input, shape] : cases) {
        SCOPED_TRACE(input);
        auto file = fileFor(input);
        ProbeStage probe;
        (void)drive(probe, *file);
        EXPECT_EQ(file->sourceRateHz, shape.first);
        EXPECT_EQ(file->sourceChannels, shape.second);
    }
}

// The run's reader answers where it can; a file it gives no duration or no audio for goes to
// the probe process, which then decides as it always has.
TEST_F(StagesTest, AFileReadInProcessNeedsNoProbeAndTheRestAreProbed) {
    // song.mp3 has every fact. quiet.flac has no duration, and film.mkv names no audio codec, so
    // both go to the probe. notes.mp3 is unknown to the reader.
    KnownFacts reader;
    reader.facts["song.mp3"] = factsOf("mp3", "mp3", 7'500'000);
    reader.facts["quiet.flac"] = factsOf("flac", "flac", std::nullopt);
    reader.facts["film.mkv"] = factsOf("matroska,webm", "", 3'000'000);
    context.reader = &reader;
    context.scripted.when("quiet.flac", {.prints = {"Input #0\n", kNoDuration}, .exitStatus = 1});
    context.scripted.when("film.mkv", {.prints = {"Input #0\n", kTwoMinutes}, .exitStatus = 1});
    context.scripted.when("notes.mp3", {.prints = {"Input #0\n", kFiveSeconds}, .exitStatus = 1});
    struct Case {
        const char* input;
        bool probed;
        bool decodes;
        std::int32_t seconds;
        std::optional<std::int64_t> milliseconds;
        const char* keptExtension;
    };
    // Only song.mp3 skips the probe, and its 7.5 s shows as 8 whole seconds while 7500 ms are kept
    // exactly. Only it keeps its extension, because the probes print "Input #0" without naming a
    // container kind. quiet.flac gets no duration from its probe either, so it is decoded.
    const Case cases[] = {
        {"song.mp3", false, false, 8, 7500, "mp3"},
        {"quiet.flac", true, true, 0, std::nullopt, ""},
        {"film.mkv", true, false, 120, 120000, ""},
        {"notes.mp3", true, false, 5, 5000, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        // Counting the commands started before each case lets every case check that it started one
        // probe or none.
        const int before = static_cast<int>(context.scripted.started().size());
        auto file = fileFor(c.input, 2, settings::Format::original);
        ProbeStage probe;
        const StageResult result = drive(probe, *file);
        EXPECT_EQ(static_cast<int>(context.scripted.started().size()) - before, c.probed ? 1 : 0);
        EXPECT_EQ(std::holds_alternative<ToDecode>(result), c.decodes);
        EXPECT_EQ(std::holds_alternative<ToConversion>(result), !c.decodes);
        EXPECT_EQ(file->totalSeconds, c.seconds);
        EXPECT_EQ(file->durationReader.milliseconds(), c.milliseconds);
        EXPECT_EQ(file->settings.keptExtension, c.keptExtension);
    }
}

// A file's chapters come with its other facts, whichever way it was read.
TEST_F(StagesTest, TheChaptersComeFromTheReaderInProcessOrFromTheProbesText) {
    KnownFacts reader;
    MediaFacts book = factsOf("mov,mp4,m4a,3gp,3g2,mj2", "aac", 8'000'000);
    // The reader gives chapter times in milliseconds; chaptersOf turns them into the chapters
    // expected on the file.
    book.chapters = {{0, 2500, "Intro"}, {2500, 8000, "Body"}};
    reader.facts["book.m4b"] = book;
    context.reader = &reader;
    context.scripted.when("talk.mp3", {.prints = {"Input #0, mp3, from 'talk.mp3':\n", kFiveSeconds,
                                                  "  Chapters:\n"
                                                  "    Chapter #0:0: start 0.000000, end 1.250000\n"
                                                  "      Metadata:\n"
                                                  "        title           : Hello\n"
                                                  "    Chapter #0:1: start 1.250000, end 5.000000\n"
                                                  "  Stream #0:0: Audio: mp3, 44100 Hz\n"},
                                       .exitStatus = 1});
    // The probe's chapter times 1.25 and 5.0 s become 1250 and 5000 ms; the second chapter has no
    // Metadata block, so its title stays empty.
    const std::vector<Chapter> talk = {{0, 1250, "Hello", ""}, {1250, 5000, "", ""}};
    for (const auto& [input, chapters] :
         {std::pair{"book.m4b", chaptersOf(book.chapters)}, std::pair{"talk.mp3", talk}}) {
        SCOPED_TRACE(input);
        auto file = fileFor(input);
        ProbeStage probe;
        (void)drive(probe, *file);
        EXPECT_EQ(file->chapters, chapters);
    }
}

TEST_F(StagesTest, TheDecodeProbesItsCopyAndEndsStaleConvertersOnlyWhenFilesRunOneByOne) {
    for (const bool sideBySide : {false, true}) {
        SCOPED_TRACE(sideBySide);
        // A fresh context for each mode keeps the started commands and the kill count of one mode
        // out of the other.
        test::StageContext fresh;
        fresh.staging = context.staging;
        fresh.filesSideBySide = sideBySide;
        // "-threads 1" matches the decode command, and "tmp.wav" matches the probe of the decoded
        // copy; the expected order of the two started commands checks that the decode runs before
        // the probe.
        fresh.scripted.when("-threads 1", {});
        fresh.scripted.when("tmp.wav", {.prints = {"Input #0\n", kFiveSeconds}});
        auto file = fileFor("d.flac");
        DecodeStage decode;
        StageResult result = decode.start(*file, fresh);
        // Stepped here without drive's cap, because drive always uses the fixture's context rather
        // than the fresh one.
        while (std::holds_alternative<StageGoes>(result)) {
            result = decode.step(*file, fresh);
        }
        EXPECT_TRUE(std::holds_alternative<ToConversion>(result));
        EXPECT_EQ(file->totalSeconds, 5);
        ASSERT_EQ(fresh.scripted.started().size(), 2u);
        EXPECT_NE(fresh.scripted.started()[0].find("-threads 1"), std::string::npos);
        EXPECT_NE(fresh.scripted.started()[1].find("tmp.wav"), std::string::npos);
        // When files run one by one the scripted record shows two kills; when they run side by
        // side, none.
        EXPECT_EQ(fresh.scripted.kills(), sideBySide ? 0 : 2);
    }
}

// The encoders question passes its list only to the AMR decision, and the filters question passes
// its list only to the piece-cutting decision; neither list reaches the other's record.
TEST_F(StagesTest, EachConverterQuestionHandsItsListToTheRunsOwnDecision) {
    context.scripted.when("-hide_banner -encoders",
                          {.prints = {" A..... libopencore_amrnb  OpenCORE AMR-NB\n"}});
    context.scripted.when("-hide_banner -filters",
                          {.prints = {" ... asegment  A->N  Segment audio stream.\n"}});
    auto file = fileFor("a.mp3");

    ConverterQuestionStage encoders(ConverterQuestion::Encoders);
    EXPECT_TRUE(std::holds_alternative<ToConversion>(drive(encoders, *file)));
    ASSERT_EQ(context.encoderLists.size(), 1u);
    EXPECT_NE(context.encoderLists[0].find("libopencore_amrnb"), std::string::npos);
    EXPECT_TRUE(context.filterLists.empty());

    ConverterQuestionStage filters(ConverterQuestion::Filters);
    EXPECT_TRUE(std::holds_alternative<ToConversion>(drive(filters, *file)));
    ASSERT_EQ(context.filterLists.size(), 1u);
    EXPECT_NE(context.filterLists[0].find("asegment"), std::string::npos);
    EXPECT_EQ(context.encoderLists.size(), 1u);
}

// A two-minute input cut every 30 s, with a pause from 25 s to 26 s in the first half and one
// from 85 s to 86 s in the second, which its own search reports from its start at 60 s.
class HalvedSearchTest : public StagesTest {
protected:
    // The kTwoMinutes line is fed through the duration reader, so the file knows its 120 s without
    // a probe; halves are allowed unless a test turns them off afterwards.
    std::unique_ptr<JobFile> twoMinutes() {
        context.halvesAllowed = true;
        auto file = fileFor("long.mp3", 30);
        file->durationReader.begin();
        file->durationReader.read(kTwoMinutes);
        file->durationReader.finish();
        return file;
    }

    // True when some piece starts within [from, to], both ends included.
    static bool cutWithin(const std::vector<PieceSpan>& plan, std::int64_t from, std::int64_t to) {
        return std::any_of(plan.begin(), plan.end(), [&](const PieceSpan& piece) {
            return piece.startMilliseconds >= from && piece.startMilliseconds <= to;
        });
    }
};

TEST_F(HalvedSearchTest, TheHalvesAreJoinedWhicheverEndsFirst) {
    for (const bool secondEndsFirst : {true, false}) {
        SCOPED_TRACE(secondEndsFirst);
        test::StageContext& c = context;
        // A fresh set of scripted converters for each order, so the second case does not reuse the
        // first case's scripts or counts.
        c.scripted = test::ScriptedConverters{};
        // The half that ends last prints a few more lines, one per look.
        const std::vector<std::string> slow{"frame\n", "frame\n", "frame\n", "frame\n"};
        ConverterScript first{.prints = {searchText(25, 26)}};
        ConverterScript second{.prints = {searchText(25, 26)}};
        (secondEndsFirst ? first : second)
            .prints.insert((secondEndsFirst ? first : second).prints.begin(), slow.begin(),
                           slow.end());
        // The command with "-ss" is the second half, which starts at 60 s; the one with "-t" is
        // the first. Both print a pause at 25–26 s, and the second half's pause counts from 60 s,
        // so it lands at 85–86 s.
        c.scripted.when("-hide_banner -ss", second);
        c.scripted.when("-hide_banner -t", first);
        auto file = twoMinutes();
        PauseSearchStage search(planPieces(120'000, 30));
        const StageResult result = drive(search, *file);

        ASSERT_TRUE(std::holds_alternative<ToPieces>(result));
        const ToPieces& pieces = std::get<ToPieces>(result);
        EXPECT_TRUE(pieces.searchedPauses);
        // With 30 s pieces, the fixed cuts at 30 and 90 s move back into the pauses at 25–26 and
        // 85–86 s, so no piece starts at exactly 90 s.
        EXPECT_TRUE(cutWithin(pieces.plan, 25'000, 26'000));
        EXPECT_TRUE(cutWithin(pieces.plan, 85'000, 86'000));
        EXPECT_FALSE(cutWithin(pieces.plan, 90'000, 90'000));
        EXPECT_TRUE(file->note.empty());
        // Both half searches ran at the same moment.
        EXPECT_EQ(c.scripted.mostAtOnce(), 2);
    }
}

TEST_F(HalvedSearchTest, AHalfThatFailsLeavesTheFixedCutsAndSaysSo) {
    // One failed half throws away the whole search: the plan stays at its fixed 30 s cuts, and the
    // file's note says so.
    context.scripted.when("-hide_banner -ss", {.prints = {"Error\n"}, .exitStatus = 1});
    context.scripted.when("-hide_banner -t", {.prints = {searchText(25, 26)}});
    auto file = twoMinutes();
    PauseSearchStage search(planPieces(120'000, 30));
    const StageResult result = drive(search, *file);
    ASSERT_TRUE(std::holds_alternative<ToPieces>(result));
    EXPECT_EQ(std::get<ToPieces>(result).plan, planPieces(120'000, 30));
    EXPECT_NE(file->note.find("could not be searched"), std::string::npos);
}

TEST_F(HalvedSearchTest, AShortFileOrABusyMachineIsSearchedWhole) {
    context.scripted.when("ebur128", {.prints = {searchText(25, 26)}});
    auto file = twoMinutes();
    // Turned off after twoMinutes, which turns halves on, so the search runs as one "ebur128"
    // command without "-ss".
    context.halvesAllowed = false;
    PauseSearchStage search(planPieces(120'000, 30));
    const StageResult result = drive(search, *file);
    ASSERT_TRUE(std::holds_alternative<ToPieces>(result));
    EXPECT_TRUE(cutWithin(std::get<ToPieces>(result).plan, 25'000, 26'000));
    ASSERT_EQ(context.scripted.started().size(), 1u);
    EXPECT_EQ(context.scripted.started()[0].find(" -ss "), std::string::npos);
}

TEST_F(HalvedSearchTest, AStoppedSearchIsOverOnlyWhenBothHalvesAre) {
    // ignoresRequest makes the second half ignore askAllToEnd, so the search stays unfinished
    // until endAll ends every converter.
    context.scripted.when("-hide_banner -ss", {.holds = true, .ignoresRequest = true});
    context.scripted.when("-hide_banner -t", {.holds = true});
    auto file = twoMinutes();
    PauseSearchStage search(planPieces(120'000, 30));
    EXPECT_TRUE(std::holds_alternative<StageGoes>(drive(search, *file)));
    context.scripted.askAllToEnd();
    EXPECT_FALSE(search.letEnd().over); // the second half does not heed the request
    context.scripted.endAll();
    EXPECT_TRUE(search.letEnd().over);
}

// A five-second input cut every two seconds, through every stage of the file's job.
class PiecesStageTest : public StagesTest {
protected:
    // With the AMR encoder already decided, no encoders question is asked. "-y" matches the
    // piece-writing commands, which create their pieces in the out folder, and " -i " matches the
    // probe.
    void script(ConverterScript pieces) {
        context.amr = AmrEncoder::Converter;
        pieces.writes = test::writesPiecesIn(outFolder());
        context.scripted.when("-y", pieces);
        context.scripted.when(
            " -i ", {.prints = {"Input #0, mp3, from 'in':\n", kFiveSeconds,
                                "  Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s\n"}});
    }
};

TEST_F(PiecesStageTest, EachWayOfWritingPiecesEndsTheFileWithItsLastCommandsPieces) {
    struct Case {
        const char* name;
        settings::Format format;
        const char* duration;
        int commands; // converter commands after the probe
        std::optional<std::pair<std::size_t, std::size_t>> lastCommandPieces;
    };
    // The pair reads as the last command's first piece index and how many pieces it wrote.
    // Per-piece writing of 0–2, 2–4 and 4–5 s ends with one command for piece 2. Copying writes
    // all three pieces from piece 0 in one command. Cutting as it goes, with no duration, leaves
    // no pair.
    const Case cases[] = {
        {"perpiece", settings::Format::mp3, kFiveSeconds, 3,
         std::pair<std::size_t, std::size_t>{2, 1}},
        {"copied", settings::Format::original, kFiveSeconds, 1,
         std::pair<std::size_t, std::size_t>{0, 3}},
        {"asitgoes", settings::Format::mp3, kNoDuration, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.scripted = test::ScriptedConverters{};
        context.amr = AmrEncoder::Converter;
        context.scripted.when("-y", {.writes = test::writesPiecesIn(outFolder())});
        context.scripted.when(
            " -i ", {.prints = {"Input #0, mp3, from 'in':\n", c.duration,
                                "  Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s\n"}});
        FileJob job(context.optionValues, settingsFor(std::string(c.name) + ".mp3", c.format),
                    PieceLength{}.next("2", settings::Unit::seconds));
        const JobStep result = driveJob(job);
        ASSERT_TRUE(std::holds_alternative<FileOver>(result));
        const FileOver& over = std::get<FileOver>(result);
        EXPECT_EQ(over.conversion.exitStatus, 0);
        EXPECT_EQ(over.lastCommandPieces, c.lastCommandPieces);
        // One command is subtracted for the probe.
        EXPECT_EQ(static_cast<int>(context.scripted.started().size()) - 1, c.commands);
        const std::string base = c.name;
        // Pieces are named from the input's base name plus a five-digit number counted from 00000.
        EXPECT_EQ(job.file().pieces->writtenPieces(),
                  (std::vector<std::string>{outFolder() + "/" + base + "00000.mp3",
                                            outFolder() + "/" + base + "00001.mp3",
                                            outFolder() + "/" + base + "00002.mp3"}));
    }
}

TEST_F(PiecesStageTest, APieceThatFailsEndsTheFileAtThatPiece) {
    struct Case {
        const char* name;
        ConverterScript script;
    };
    // The second piece fails: by its status, or by a write failure the converter reports
    // while it ends with status 0.
    const auto failsAtSecond = [](std::optional<int> status, const char* line) {
        ConverterScript script;
        // dependsOn builds a script for each command, and only the command for the second piece,
        // 00001.mp3, gets the failing line and status.
        script.dependsOn = [status, line](const CommandLine& command) {
            ConverterScript piece;
            if (command.render().find("00001.mp3") != std::string::npos) {
                piece.prints = {line};
                piece.exitStatus = status;
            }
            return piece;
        };
        return script;
    };
    const Case cases[] = {
        {"status", failsAtSecond(1, "Error while encoding\n")},
        {"trailer", failsAtSecond(0, "Error writing trailer of x.mp3: No space left\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.scripted = test::ScriptedConverters{};
        script(c.script);
        FileJob job(context.optionValues, settingsFor(std::string(c.name) + ".mp3"),
                    PieceLength{}.next("2", settings::Unit::seconds));
        const JobStep result = driveJob(job);
        ASSERT_TRUE(std::holds_alternative<FileOver>(result));
        const FileOver& over = std::get<FileOver>(result);
        // Even the "trailer" case, whose converter ends with status 0, yields status 1, because
        // the error line it prints counts as a failure. The last command was the one for piece 1
        // alone, and no command for the third piece starts.
        EXPECT_EQ(over.conversion.exitStatus, 1);
        EXPECT_EQ(over.lastCommandPieces, (std::pair<std::size_t, std::size_t>{1, 1}));
        EXPECT_EQ(context.scripted.startedWith("00002.mp3"), 0);
    }
}

TEST_F(PiecesStageTest, AnAmrFileWaitsForTheRunsQuestionAndFailsWhenNobodyEncodesAmr) {
    context.scripted.when(" -i ", {.prints = {kFiveSeconds}});
    // The context's AMR decision starts undecided, so this job asks the "-encoders" question once;
    // the context's answer then sets the decision to the converter.
    FileJob asking(context.optionValues, settingsFor("a.mp3", settings::Format::amr),
                   PieceLength{}.next("2", settings::Unit::seconds));
    (void)driveJob(asking);
    EXPECT_EQ(context.scripted.startedWith("-encoders"), 1);

    // With nobody able to encode AMR, the job is refused before any piece is written.
    context.amr = AmrEncoder::Nobody;
    FileJob refused(context.optionValues, settingsFor("b.mp3", settings::Format::amr),
                    PieceLength{}.next("2", settings::Unit::seconds));
    const JobStep result = driveJob(refused);
    ASSERT_TRUE(std::holds_alternative<FileRefused>(result));
    EXPECT_NE(std::get<FileRefused>(result).reason.find("AMR cannot be encoded"),
              std::string::npos);
    // No file at all: the asking file's job was driven alone, so where temporaries have a hidden
    // sub-folder of their own its empty folder stays, which the run would remove at its end.
    std::vector<std::string> files;
    // The listing is recursive and skips directories, so empty folders left for temporaries do not
    // count as files.
    for (const auto& entry : fs::recursive_directory_iterator(folder.root() / "out")) {
        if (!entry.is_directory()) {
            files.push_back(entry.path().string());
        }
    }
    EXPECT_EQ(files, std::vector<std::string>{});
}

TEST_F(PiecesStageTest, AStoppedPieceIsOverWhenItsConverterIs) {
    // The piece command holds, so the job keeps returning JobGoes and is over only once that
    // converter has ended.
    script({.holds = true});
    FileJob job(context.optionValues, settingsFor("a.mp3"),
                PieceLength{}.next("2", settings::Unit::seconds));
    EXPECT_TRUE(std::holds_alternative<JobGoes>(driveJob(job)));
    EXPECT_FALSE(job.letEnd().over);
    context.scripted.askAllToEnd();
    EXPECT_TRUE(job.letEnd().over);
}

// Pieces from one decode: one command writes them all, the bar counts through the file, and
// the pieces that the converter's last time never reached (a duration estimated too long) go.
TEST_F(PiecesStageTest, PiecesFromOneDecodeComeFromOneCommandAndThoseNeverReachedGo) {
    struct Case {
        const char* name;
        const char* lastTime;
        std::vector<std::string> kept;
    };
    // A last progress time of 3.5 s never reaches the third piece, which starts at 4 s, so that
    // piece is removed and only two stay written.
    const Case cases[] = {
        {"whole", "size=N/A time=00:00:05.00 bitrate=N/A speed=90x\n", {"00000", "00001", "00002"}},
        {"short", "size=N/A time=00:00:03.50 bitrate=N/A speed=90x\n", {"00000", "00001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        context.scripted = test::ScriptedConverters{};
        context.oneDecode = true;
        context.shown.clear();
        script({.prints = {"size=N/A time=00:00:01.00 bitrate=N/A speed=90x\n", c.lastTime}});
        FileJob job(context.optionValues, settingsFor(std::string(c.name) + ".mp3"),
                    PieceLength{}.next("2", settings::Unit::seconds));
        const JobStep result = driveJob(job);
        ASSERT_TRUE(std::holds_alternative<FileOver>(result));
        const FileOver& over = std::get<FileOver>(result);
        EXPECT_EQ(over.conversion.exitStatus, 0);
        EXPECT_EQ(over.lastCommandPieces, (std::pair<std::size_t, std::size_t>{0, 3}));
        ASSERT_EQ(context.scripted.started().size(), 2u); // the probe and one command
        // One command cuts at 2 s and 4 s with the asegment filter, giving three pieces from one
        // decode.
        EXPECT_NE(context.scripted.started()[1].find("asegment=timestamps=2|4"), std::string::npos);
        std::vector<std::string> expected;
        for (const std::string& number : c.kept) {
            expected.push_back(outFolder() + "/" + c.name + number + ".mp3");
        }
        EXPECT_EQ(job.file().pieces->writtenPieces(), expected);
        EXPECT_EQ(fs::exists(outFolder() + "/" + c.name + "00002.mp3"), c.kept.size() == 3);
        // The bar followed the file's time: a fifth after one second of five.
        ASSERT_FALSE(context.shown.empty());
        // The first progress time is 1 s of a 5 s file, so the first fraction shown is 0.2.
        EXPECT_NEAR(context.shown.front(), 0.2, 0.01);
    }
}

} // namespace
} // namespace sonvark::engine
