#include "engine/run/ConversionRun.h"
#include "../engine/RecordingRunView.h"
#include "../support/ConverterLink.h"
#include "../support/ShellCapture.h"
#include "engine/plan/TemporaryPieces.h"
#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <functional>

#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

using test::capture;

double durationOf(const fs::path& file) {
    return std::atof(capture(std::string(SONVARK_FFPROBE) +
                             " -v error -show_entries format=duration -of csv=p=0 '" +
                             file.string() + "'")
                         .c_str());
}

// The real converter of the build, reached through a link of the test's own name, so that the
// run's ending of stale converters never touches another program's FFmpeg.
class ConversionRunIntegration : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "sonvark-itest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        fs::create_directories(root / "in");
        converter = {
            test::linkConverter(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", root / "data")};
        staging = (root / "staging").string();
        view.choices.outputFolder = (root / "out").string();
        view.choices.splitText = "2";
        options.soundReminder = 1;
    }
    void TearDown() override { fs::remove_all(root); }

    // A five-second tone in the format the name's extension asks for.
    fs::path tone(const std::string& name) {
        const fs::path path = root / "in" / name;
        capture(std::string(SONVARK_FFMPEG) +
                " -v error -f lavfi -i sine=frequency=440:duration=5 -y '" + path.string() +
                "' 2>&1");
        return path;
    }
    void add(const fs::path& path) { files.append({path.string(), path.filename().string(), "X"}); }

    std::unique_ptr<ConversionRun> makeRun() {
        return std::make_unique<ConversionRun>(view, files, options, *codePage,
                                               RunFolders{root.string(), staging}, converter);
    }

    fs::path root;
    std::string staging;
    ConverterLocation converter;
    // Runs between two steps of the run, as the window's events would: lets a test act while
    // the run goes on, as a user would.
    std::function<void()> betweenSteps;
    test::RecordingRunView view;
    filelist::FileList files;
    settings::OptionValues options;
    std::unique_ptr<platform::CodePage> codePage = platform::makeUtf8CodePage();
};

TEST_F(ConversionRunIntegration, CutsMp3WavAndFlacInputsIntoTwoSecondPieces) {
    add(tone("a.mp3"));
    add(tone("b.wav"));
    add(tone("c.flac"));
    bool decodedSeen = false;
    betweenSteps = [&] { decodedSeen = decodedSeen || fs::exists(fs::path(staging) / "tmp.wav"); };

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd(betweenSteps);

    EXPECT_TRUE(view.notices().empty()) << view.notices().front();
    EXPECT_TRUE(run->lastReport().failed.empty());
    EXPECT_EQ(view.caption, "Done.");
    EXPECT_TRUE(files.empty());
    EXPECT_EQ(run->lastReport().converted, 3);
    EXPECT_EQ(run->lastReport().pieces.size(), 9u);
    for (const char* base : {"a", "b", "c"}) {
        for (int piece = 0; piece < 3; ++piece) {
            const fs::path path =
                root / "out" / (base + std::string("0000") + std::to_string(piece) + ".mp3");
            ASSERT_TRUE(fs::exists(path)) << path;
            EXPECT_NEAR(durationOf(path), piece < 2 ? 2.0 : 1.0, 0.15) << path;
        }
    }
    // The FLAC file told its own duration, so it was never decoded whole into the staging
    // folder.
    EXPECT_FALSE(decodedSeen);
    EXPECT_FALSE(fs::exists(fs::path(staging) / "tmp.wav"));
    // The progress was shown from the converter's own text.
    EXPECT_NE(std::find_if(view.captions.begin(), view.captions.end(),
                           [](const std::string& c) { return c.ends_with('%'); }),
              view.captions.end());
}

TEST_F(ConversionRunIntegration, UnreadableFilesAreReportedAndTheOthersConverted) {
    const fs::path corrupt = root / "in" / "corrupt.mp3";
    std::ofstream(corrupt, std::ios::binary) << std::string(4096, '\0');
    const fs::path text = root / "in" / "notes.txt";
    std::ofstream(text) << "hello world, just some notes\n";
    add(corrupt);
    add(tone("good.wav"));
    add(text);

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    EXPECT_EQ(files.queue(), (std::vector<std::string>{corrupt.string(), text.string()}))
        << "the failed files stay on the list";
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.converted, 1);
    ASSERT_EQ(report.failed.size(), 2u);
    EXPECT_EQ(report.failed[0].input, corrupt.string());
    EXPECT_EQ(report.failed[1].input, text.string());
    EXPECT_NE(report.failed[1].reason.find("Invalid data found when processing input"),
              std::string::npos)
        << report.failed[1].reason;
    EXPECT_EQ(view.caption, "Done. 2 of 3 files failed.");
    for (const FileFailure& failure : report.failed) {
        EXPECT_FALSE(failure.reason.empty());
        EXPECT_NE(failureMessage(report).find(failure.input), std::string::npos);
    }
    EXPECT_TRUE(fs::exists(root / "out" / "good00002.mp3"));
    // Inputs are never changed.
    EXPECT_EQ(fs::file_size(corrupt), 4096u);
}

TEST_F(ConversionRunIntegration, AFileAddedAndAFormatChosenDuringTheRunApplyToTheNextFile) {
    add(tone("first.mp3"));
    const fs::path second = tone("second.mp3");
    bool changed = false;
    betweenSteps = [&] {
        if (!changed && view.caption.ends_with('%')) {
            changed = true;
            add(second);
            view.choices.formatIndex = 3; // WAV
        }
    };

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    ASSERT_TRUE(changed);
    EXPECT_EQ(run->lastReport().converted, 2);
    EXPECT_TRUE(fs::exists(root / "out" / "first00002.mp3"));
    EXPECT_FALSE(fs::exists(root / "out" / "first00000.wav"));
    EXPECT_TRUE(fs::exists(root / "out" / "second00002.wav"));
    EXPECT_FALSE(fs::exists(root / "out" / "second00000.mp3"));
    EXPECT_EQ(view.caption, "Done.");
}

// Two inputs with one base name, and an input that a piece would replace: every piece of the
// run is there at the end, decodes, and the input is unchanged.
TEST_F(ConversionRunIntegration, PiecesOfOneRunNeverReplaceEachOtherOrAnInput) {
    fs::create_directories(root / "in/A");
    fs::create_directories(root / "in/B");
    fs::create_directories(root / "out");
    const fs::path a = tone("A/x.wav");
    const fs::path b = root / "in/B/x.wav";
    capture(std::string(SONVARK_FFMPEG) + " -v error -f lavfi -i sine=duration=3 -y '" +
            b.string() + "' 2>&1");
    const fs::path input = root / "out/talk00001.mp3";
    capture(std::string(SONVARK_FFMPEG) + " -v error -f lavfi -i sine=duration=1 -y '" +
            input.string() + "' 2>&1");
    const auto inputSize = fs::file_size(input);
    add(a);
    add(b);
    add(input);
    add(tone("talk.wav"));

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    EXPECT_EQ(view.caption, "Done.");
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.converted, 4);
    // Two-second pieces: 3 of A/x.wav (5 s), 2 of B/x.wav (3 s), 1 of talk00001.mp3 (1 s),
    // 3 of talk.wav (5 s).
    ASSERT_EQ(report.pieces.size(), 9u);
    for (const std::string& piece : report.pieces) {
        EXPECT_GT(durationOf(piece), 0.8) << piece;
    }
    EXPECT_NEAR(durationOf(root / "out/x00002.mp3"), 1.0, 0.15);
    EXPECT_NEAR(durationOf(root / "out/x (2)00001.mp3"), 1.0, 0.15);
    EXPECT_FALSE(fs::exists(root / "out/x (2)00002.mp3"));
    EXPECT_TRUE(fs::exists(root / "out/talk (2)00002.mp3"));
    EXPECT_EQ(fs::file_size(input), inputSize);
    EXPECT_NEAR(durationOf(input), 1.0, 0.15);
}

// A full file system: the reason names it, and the piece cut short is not counted. The test
// needs a small file system of its own; where it may not mount one it cannot run.
TEST_F(ConversionRunIntegration, AFullFileSystemIsNamedAsTheReason) {
    const fs::path small = root / "small";
    fs::create_directories(small);
    if (::mount("tmpfs", small.c_str(), "tmpfs", 0, "size=64k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here: " << std::strerror(errno);
    }
    struct Unmount {
        fs::path path;
        ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
    } unmount{small};
    view.choices.outputFolder = (small / "out").string();
    add(tone("long.wav"));
    view.choices.splitText = "1";

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    const RunReport& report = run->lastReport();
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_NE(report.failed[0].reason.find("No space left on device"), std::string::npos)
        << report.failed[0].reason;
    for (const std::string& piece : report.pieces) {
        EXPECT_GT(durationOf(piece), 0.8) << piece;
    }
}

// Stop in the middle of the second of three files with the real converter: the first file's
// pieces stay, the second file's pieces go, the third is never started, and no FFmpeg is
// left. The second input is an hour long, so its conversion is still going when its first
// piece appears (under its temporary name: a file's pieces take their final names when it is
// over).
TEST_F(ConversionRunIntegration, StopInTheSecondOfThreeFilesKeepsOnlyTheFirstFilesPieces) {
    add(tone("a.wav"));
    const fs::path hour = root / "in" / "b.wav";
    capture(std::string(SONVARK_FFMPEG) +
            " -v error -f lavfi -i sine=frequency=440:sample_rate=8000:duration=3600 "
            "-c:a pcm_u8 -y '" +
            hour.string() + "' 2>&1");
    ASSERT_TRUE(fs::exists(hour));
    add(hour);
    add(tone("c.wav"));

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd([&] {
        if (fs::exists(temporaryPiecePath((root / "out" / "b00000.mp3").string(),
                                          temporaryPiecePrefix()))) {
            run->stop();
        }
    });

    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(root / "out")) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"a00000.mp3", "a00001.mp3", "a00002.mp3"}));
    EXPECT_FALSE(platform::isProgramRunning(converter.programPath));
    ASSERT_EQ(files.count(), 2);
    EXPECT_EQ(files.at(0).queuePath, hour.string());
    EXPECT_EQ(files.at(1).queuePath, (root / "in" / "c.wav").string());
    EXPECT_EQ(run->lastReport().ending, RunReport::Ending::Interrupted);
    EXPECT_EQ(run->lastReport().stopped, std::vector<std::string>{hour.string()});
    EXPECT_TRUE(view.notices().empty()) << view.notices().front();
    EXPECT_TRUE(run->lastReport().failed.empty());
    EXPECT_EQ(view.caption, "Stopped.");
}

} // namespace
} // namespace sonvark::engine
