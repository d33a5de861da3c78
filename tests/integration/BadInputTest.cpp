// Bad input, end to end: a corpus of broken, odd and hostile inputs made at test time goes
// through the real conversion run with the real converter. Every case must end: the good files
// converted into pieces that ffprobe reads, every bad one reported with a reason, every input
// byte for byte unchanged, and nothing written outside the output and staging folders.

#include "engine/plan/PieceNames.h"
#include "engine/run/ConversionRun.h"
#include "filelist/DropHandling.h"
#include "filelist/PathStaging.h"
#include "platform/DeleteFolderTree.h"
#include "platform/StagingFolder.h"

#include "../engine/RecordingRunView.h"
#include "../support/ConverterLink.h"
#include "../support/NamedFakeConv.h"
#include "MediaCorpus.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sonvark::test {
namespace {

enum class Expected { Converted, Failed };

struct CorpusFile {
    std::string name; // inside the input folder
    Expected expected;
};

// The run's converter is the program's own, data/conv, reached through a link in the test's
// own folder: the run ends stale converters by the path they were started through, and a path
// of its own keeps it from ending those of anybody else who converts on this machine.
class ProgramConverter {
public:
    explicit ProgramConverter(const fs::path& folder)
        : path_(test::linkConverter(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", folder)) {}
    engine::ConverterLocation location() const { return {path_}; }

private:
    std::string path_;
};

class BadInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(input);
        fs::create_directories(scratch);
        fs::create_directories(tools);
        makeTone(fs::path(input) / "good.wav", scratch);
        makeTone(fs::path(input) / "good.mp3", scratch);
    }

    // Puts the corpus into the input folder and returns it with the expected outcomes.
    std::vector<CorpusFile> makeCorpus() {
        const fs::path in(input);
        const std::string wave = readWhole(in / "good.wav");
        writeWhole(in / "empty.mp3", "");
        writeWhole(in / "truncated.mp3", readWhole(in / "good.mp3").substr(0, 1000));
        writeWhole(in / "random.mp3", randomBytes(30000, 7));
        writeWhole(in / "notes.txt", "These are no sounds.\nJust text.\n");
        fs::create_directory(in / "folder.mp3");
        writeWhole(in / "folder.mp3" / "inside.mp3", "inside a folder given as a file");
        makeSilentVideo(in / "silent.mp4", scratch);
        writeWhole(in / "deleted.wav", wave);

        std::vector<CorpusFile> corpus = {
            {"good.wav", Expected::Converted},
            {"good.mp3", Expected::Converted},
            {"empty.mp3", Expected::Failed},
            // The first kilobyte still holds whole frames; the converter makes a short piece
            // of them, which is what a truncated file honestly contains.
            {"truncated.mp3", Expected::Converted},
            {"random.mp3", Expected::Failed},
            {"notes.txt", Expected::Failed},
            {"silent.mp4", Expected::Failed},
            {"deleted.wav", Expected::Failed},
        };
        const std::string longName = std::string(236, 'L') + ".wav";
        for (const std::string& name :
             {std::string("say \"hi\".wav"), std::string("it's.wav"), std::string("$(touch x).wav"),
              std::string("a;b.wav"), std::string("-leading.wav"), std::string("100% Hits.wav"),
              std::string("new\nline.wav"), std::string("🎵 音乐.wav"), longName}) {
            writeWhole(in / name, wave);
            corpus.push_back({name, Expected::Converted});
        }
        return corpus;
    }

    settings::ConversionChoices choices(const std::string& outputFolder) const {
        settings::ConversionChoices c;
        c.outputFolder = outputFolder;
        c.splitText = "1";
        c.unitIndex = 0;
        return c;
    }

    // Everything the run must not touch: the whole test tree but the output and staging
    // folders, and the current folder.
    struct Untouched {
        TreeSnapshot tree;
        TreeSnapshot current;
    };
    Untouched snapshot() const {
        return {snapshotTree(tree.root(), {"out", "stage"}),
                snapshotTree(fs::current_path(), {}, false)};
    }
    void expectUntouched(const Untouched& before) const {
        const Untouched after = snapshot();
        EXPECT_EQ(differences(before.tree, after.tree), std::vector<std::string>{});
        EXPECT_EQ(differences(before.current, after.current), std::vector<std::string>{});
    }

    TempTree tree;
    const std::string input = tree / "in";
    const std::string output = tree / "out";
    const std::string staging = tree / "stage";
    const fs::path scratch = tree.root() / "scratch";
    const fs::path tools = tree.root() / "tools";
    ProgramConverter converter{tools};
    RecordingRunView view;
    filelist::FileList files;
    settings::OptionValues options{.soundReminder = 1};
    std::unique_ptr<platform::CodePage> codePage = platform::makeSystemCodePage();
};

TEST_F(BadInputTest, EveryCaseEndsWithGoodFilesConvertedAndBadOnesReported) {
    const std::vector<CorpusFile> corpus = makeCorpus();
    ASSERT_EQ(platform::prepareStagingFolder(staging), platform::StagingState::Ready);
    filelist::PathStaging stagingCopies(staging, *codePage);
    std::vector<std::string> given;
    for (const auto& file : corpus) {
        given.push_back(input + "/" + file.name);
    }
    ASSERT_EQ(filelist::dropOnOverlay(files, given, stagingCopies),
              std::vector<filelist::NotAdded>{});
    // A folder given as a file never reaches the list: the drop names it instead.
    const std::string folder = input + "/folder.mp3";
    EXPECT_EQ(filelist::dropOnOverlay(files, {folder}, stagingCopies),
              (std::vector<filelist::NotAdded>{{folder, filelist::kNotARegularFile}}));
    ASSERT_EQ(files.count(), static_cast<int>(corpus.size()));
    // Gone between being added and being converted.
    fs::remove(fs::path(input) / "deleted.wav");
    const bool xExistedInTmp = fs::exists("/tmp/x");

    const Untouched before = snapshot();
    view.choices = choices(output);
    engine::ConversionRun run(view, files, options, *codePage, {SONVARK_PROGRAM_DIR, staging},
                              converter.location());
    ASSERT_EQ(run.start(), engine::StartResult::Armed);
    run.runToEnd();

    const engine::RunReport& report = run.lastReport();
    EXPECT_EQ(report.ending, engine::RunReport::Ending::Finished);
    // The failed files stay on the list for another try; the converted ones have left it.
    EXPECT_EQ(files.count(), static_cast<int>(report.failed.size()));
    const auto failedOf = [&](const std::string& queuePath) {
        return std::find_if(report.failed.begin(), report.failed.end(),
                            [&](const auto& f) { return f.input == queuePath; });
    };
    int expectedConverted = 0;
    for (size_t i = 0; i < corpus.size(); ++i) {
        const CorpusFile& file = corpus[i];
        SCOPED_TRACE(file.name);
        // A base name too long for its pieces' names is shortened, as the run shortens it.
        const std::string base =
            engine::fittingBaseName(fs::path(file.name).stem().string(), "mp3");
        std::vector<std::string> pieces;
        for (const auto& piece : report.pieces) {
            const std::string pieceName = fs::path(piece).filename().string();
            if (pieceName.size() == base.size() + 9 && pieceName.starts_with(base)) {
                pieces.push_back(piece);
            }
        }
        if (file.expected == Expected::Converted) {
            ++expectedConverted;
            EXPECT_FALSE(pieces.empty());
            for (const auto& piece : pieces) {
                EXPECT_TRUE(probesAsAudio(piece, scratch)) << piece;
            }
        } else {
            const auto failure =
                failedOf(given[i]) != report.failed.end()
                    ? failedOf(given[i])
                    : std::find_if(report.failed.begin(), report.failed.end(), [&](const auto& f) {
                          return f.input.starts_with(staging + "/" + base);
                      });
            ASSERT_NE(failure, report.failed.end());
            EXPECT_FALSE(failure->reason.empty());
            EXPECT_TRUE(pieces.empty());
        }
    }
    EXPECT_EQ(report.converted, expectedConverted);
    EXPECT_EQ(report.failed.size(), corpus.size() - static_cast<size_t>(expectedConverted));
    // "%" in a name is the file's own character, not part of the output pattern.
    EXPECT_TRUE(fs::exists(fs::path(output) / "100% Hits00000.mp3"));
    // The user is told which files failed.
    EXPECT_NE(engine::failureMessage(report).find(input + "/notes.txt"), std::string::npos);

    // Inputs byte for byte as they were, nothing new outside the output and staging folders,
    // and no command was ever run through a shell.
    expectUntouched(before);
    EXPECT_EQ(fs::exists("/tmp/x"), xExistedInTmp);
    for (const auto& entry : fs::recursive_directory_iterator(tree.root())) {
        EXPECT_NE(entry.path().filename(), "x") << entry.path();
    }
}

TEST_F(BadInputTest, OutputFolderThroughARegularFileIsRefusedAndNothingIsWritten) {
    writeWhole(tree / "blocker", "a file where a folder is expected");
    filelist::PathStaging stagingCopies(staging, *codePage);
    ASSERT_EQ(platform::prepareStagingFolder(staging), platform::StagingState::Ready);
    ASSERT_TRUE(
        filelist::dropOnOverlay(files, {input + "/good.wav", input + "/good.mp3"}, stagingCopies)
            .empty());

    const Untouched before = snapshot();
    view.choices = choices(tree / "blocker/out");
    engine::ConversionRun run(view, files, options, *codePage, {SONVARK_PROGRAM_DIR, staging},
                              converter.location());
    ASSERT_EQ(run.start(), engine::StartResult::Armed);
    run.runToEnd();

    // The folder is checked once, before any file, and the user is told what is wrong.
    const engine::RunReport& report = run.lastReport();
    EXPECT_EQ(report.ending, engine::RunReport::Ending::Refused);
    EXPECT_EQ(report.converted, 0);
    EXPECT_TRUE(report.failed.empty());
    EXPECT_EQ(files.count(), 2);
    ASSERT_TRUE(report.refusal.has_value());
    EXPECT_NE(report.refusal->reason.find("cannot be made"), std::string::npos)
        << report.refusal->reason;
    EXPECT_TRUE(report.pieces.empty());
    expectUntouched(before);
}

TEST_F(BadInputTest, UnusablePieceLengthsAreRefusedBeforeAnythingStarts) {
    for (const std::string splitText : {"0", "-5", "abc", "0.4"}) {
        SCOPED_TRACE(splitText);
        RecordingRunView freshView;
        filelist::FileList list;
        list.append({input + "/good.wav", input + "/good.wav", "WAV"});
        freshView.choices = choices(output);
        freshView.choices.splitText = splitText;
        const Untouched before = snapshot();

        engine::ConversionRun run(freshView, list, options, *codePage,
                                  {SONVARK_PROGRAM_DIR, staging}, converter.location());
        EXPECT_EQ(run.start(), engine::StartResult::InvalidPieceLength);
        EXPECT_EQ(engine::pieceLengthRefusalText(freshView.choices),
                  "The split length must be a whole number of seconds, at least 1.");
        EXPECT_EQ(freshView.armed, 0);
        EXPECT_EQ(list.count(), 1);
        EXPECT_FALSE(fs::exists(output));
        EXPECT_FALSE(fs::exists(staging));
        expectUntouched(before);
    }
}

TEST_F(BadInputTest, LinkPlantedAsStagingFolderIsNeverUsedNorEmptied) {
    const fs::path elsewhere = tree.root() / "elsewhere";
    fs::create_directory(elsewhere);
    writeWhole(elsewhere / "precious.txt", "keep me");
    writeWhole(elsewhere / "tmp.wav", "not ours either");
    fs::create_directory_symlink(elsewhere, staging);
    const TreeSnapshot target = snapshotTree(elsewhere);

    // What start-up does, then what the run does.
    platform::clearStagingFolder(staging);
    EXPECT_EQ(platform::prepareStagingFolder(staging), platform::StagingState::Unsafe);
    files.append({input + "/good.wav", input + "/good.wav", "WAV"});
    view.choices = choices(output);
    engine::ConversionRun run(view, files, options, *codePage, {SONVARK_PROGRAM_DIR, staging},
                              converter.location());
    ASSERT_EQ(run.start(), engine::StartResult::Armed);
    run.runToEnd();

    EXPECT_EQ(run.lastReport().ending, engine::RunReport::Ending::Refused);
    ASSERT_TRUE(run.lastReport().refusal.has_value());
    EXPECT_NE(run.lastReport().refusal->reason.find(staging), std::string::npos);
    EXPECT_EQ(files.count(), 1);
    EXPECT_TRUE(fs::is_symlink(staging));
    EXPECT_EQ(differences(target, snapshotTree(elsewhere)), std::vector<std::string>{});
}

TEST_F(BadInputTest, DeletingATreeLeavesTheFolderItsLinkPointsAt) {
    const fs::path outside = tree.root() / "outside";
    fs::create_directories(outside / "deeper");
    writeWhole(outside / "a.mp3", "outside");
    writeWhole(outside / "deeper" / "b.mp3", "outside too");
    const fs::path doomed = tree.root() / "doomed";
    fs::create_directories(doomed / "sub");
    writeWhole(doomed / "sub" / "c.tmp", "staged");
    fs::create_directory_symlink(outside, doomed / "sub" / "link");
    fs::create_symlink(outside / "a.mp3", doomed / "filelink");
    const TreeSnapshot kept = snapshotTree(outside);

    platform::deleteFolderTree(doomed.string());

    EXPECT_FALSE(fs::exists(fs::symlink_status(doomed)));
    EXPECT_EQ(differences(kept, snapshotTree(outside)), std::vector<std::string>{});
}

} // namespace
} // namespace sonvark::test
