#include "engine/run/FileEndings.h"
#include "../RecordingRunView.h"
#include "ScratchFolder.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/plan/TemporaryPieces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// A view that also counts the plans it is handed.
class PlanCountingView : public test::RecordingRunView {
public:
    void filePlanned(const PlannedFile& plan) override { planned.push_back(plan.input); }
    std::vector<std::string> planned;
};

// What the run is told as one file leaves it, on a list of two files whose first one is the
// file, with its decoded copy in the staging folder.
struct Expected {
    std::optional<JobState> state = {}; // nothing for a stopped file, which has no step
    std::optional<FileOutcome::Kind> told = {};
    int converted = 0;
    size_t failed = 0;
    size_t skipped = 0;
    int planned = 0;
    size_t stopped = 0;
    bool startFailure = false;
    bool folderGivenUp = false;
    size_t reportedPieces = 0;
    size_t piecesLeft = 0; // of the two the file's conversion wrote, if it wrote any
    bool staysOnList = true;
    bool tried = false; // not taken up again within the run
    bool decodedStays = false;
};

struct EndingCase {
    const char* what;
    // The file's last step; nothing when the run stops while the file goes on.
    std::optional<JobStep> step;
    bool wrotePieces;
    Expected expected;
};

// A file's last step, or the run's stop, tells the report, the view and the list what became of
// the file: converted and failed files are counted and told, a converted or planned one leaves
// the list, a failed or skipped one stays and is not taken up again, a stopped one stays with
// its pieces gone, and the converter that cannot start is kept for the run's end.
TEST(FileEndingsTest, TellsEachWayAFileLeavesTheRun) {
    const CommandEnd wellEnded{0, ""};
    const CommandEnd diskFull{1, "[mp3 @ 0x1] Error writing trailer: No space left on device"};
    const Failure noConverter{Failure::Kind::ConverterNotFound, "conv is missing"};
    const std::vector<PieceSpan> twoPieces{{0, 5000}, {5000, std::nullopt}};
    const EndingCase cases[] = {
        {"converted",
         FileOver{wellEnded, std::nullopt, {}},
         true,
         {.state = JobState::Finished,
          .told = FileOutcome::Kind::Converted,
          .converted = 1,
          .reportedPieces = 2,
          .piecesLeft = 2,
          .staysOnList = false}},
        {"failed for want of room",
         FileOver{diskFull, std::nullopt, {}},
         true,
         {.state = JobState::Finished,
          .told = FileOutcome::Kind::Failed,
          .failed = 1,
          .folderGivenUp = true,
          .reportedPieces = 1,
          .piecesLeft = 1,
          .tried = true}},
        {"refused",
         FileRefused{"Not a regular file.", false},
         false,
         {.state = JobState::Left,
          .told = FileOutcome::Kind::Failed,
          .failed = 1,
          .tried = true,
          .decodedStays = true}},
        {"skipped",
         FileRefused{"Skipped: its pieces are there.", true},
         false,
         {.state = JobState::Left,
          .told = FileOutcome::Kind::Skipped,
          .skipped = 1,
          .tried = true,
          .decodedStays = true}},
        {"planned",
         FilePlanned{twoPieces},
         false,
         {.state = JobState::Left, .planned = 1, .staysOnList = false}},
        {"converter missing",
         ConverterMissing{noConverter},
         false,
         {.state = JobState::StartFailed, .startFailure = true, .decodedStays = true}},
        {"going on", JobGoes{}, false, {.state = JobState::Going, .decodedStays = true}},
        {"stopped", std::nullopt, true, {.stopped = 1}},
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ScratchFolder folder{"file-endings"};
        fs::create_directories(folder.root() / "in");
        fs::create_directories(folder.root() / "out");
        fs::create_directories(folder.root() / "staging");
        const std::string input = folder.text("in/song.wav");
        const std::string decoded = decodedWavePath(folder.text("staging"));
        std::ofstream(fs::path(decoded)) << "decoded";

        PlanCountingView view;
        filelist::FileList files;
        files.append({input, "song.wav", "WAV"});
        files.append({folder.text("in/other.wav"), "other.wav", "WAV"});
        const settings::OptionValues options{};
        RunReport report;
        PieceSetPlacement pieceSets;
        FileEndings endings(view, files, options, report, pieceSets, folder.text("staging"));

        ConverterSettings settings;
        settings.input = input;
        settings.outputFolder = folder.text("out");
        settings.pieceBaseName = "song";
        settings.temporaryPrefix = temporaryPiecePrefix();
        FileJob job(options, settings, PieceLength{}.next("5", settings::Unit::seconds));
        JobFile& file = job.file();
        file.pieceFolder = folder.text("out");
        file.extension = "mp3";
        file.pieces.emplace(file.pieceFolder, "song", "mp3");
        if (c.wrotePieces) {
            std::ofstream(folder.root() / "out" / "song00000.mp3") << "piece one";
            std::ofstream(folder.root() / "out" / "song00001.mp3") << "piece two";
        }

        std::optional<JobState> state;
        if (c.step) {
            state = endings.settle(job, *c.step);
        } else {
            endings.stop(job);
        }

        const Expected& e = c.expected;
        EXPECT_EQ(state, e.state);
        if (e.told) {
            ASSERT_EQ(view.outcomes.size(), 1u);
            EXPECT_EQ(view.outcomes[0].kind, *e.told);
            EXPECT_EQ(view.outcomes[0].input, input);
            EXPECT_EQ(view.outcomes[0].pieces, report.pieces);
        } else {
            EXPECT_TRUE(view.outcomes.empty());
        }
        EXPECT_EQ(view.planned,
                  e.planned ? std::vector<std::string>{input} : std::vector<std::string>{});
        EXPECT_EQ(report.converted, e.converted);
        EXPECT_EQ(report.failed.size(), e.failed);
        EXPECT_EQ(report.skipped.size(), e.skipped);
        EXPECT_EQ(report.planned, e.planned);
        EXPECT_EQ(report.plannedPieces, e.planned ? twoPieces.size() : 0u);
        EXPECT_EQ(report.stopped, std::vector<std::string>(e.stopped, input));
        EXPECT_EQ(report.startFailure.has_value(), e.startFailure);
        EXPECT_EQ(report.folderGivenUp.has_value(), e.folderGivenUp);
        if (report.folderGivenUp) {
            EXPECT_EQ(report.folderGivenUp->folder, folder.text("out"));
        }
        EXPECT_EQ(report.pieces.size(), e.reportedPieces);
        size_t piecesLeft = 0;
        for (const auto& entry : fs::directory_iterator(folder.root() / "out")) {
            piecesLeft += entry.path().extension() == ".mp3" ? 1 : 0;
        }
        EXPECT_EQ(piecesLeft, e.piecesLeft);
        // The other file of the list is never taken off with it.
        const std::vector<std::string> left =
            e.staysOnList ? std::vector<std::string>{input, folder.text("in/other.wav")}
                          : std::vector<std::string>{folder.text("in/other.wav")};
        EXPECT_EQ(files.queue(), left);
        EXPECT_EQ(endings.tried(input), e.tried);
        EXPECT_FALSE(endings.tried(folder.text("in/other.wav")));
        EXPECT_EQ(fs::exists(fs::path(decoded)), e.decodedStays);
    }
}

// A new run takes up again the files the last one failed or skipped.
TEST(FileEndingsTest, ANewRunForgetsTheFilesTried) {
    test::RecordingRunView view;
    filelist::FileList files;
    files.append({"a.wav", "a.wav", "WAV"});
    files.append({"b.wav", "b.wav", "WAV"});
    const settings::OptionValues options{};
    RunReport report;
    PieceSetPlacement pieceSets;
    const test::ScratchFolder staging{"file-endings-staging"};
    FileEndings endings(view, files, options, report, pieceSets, staging.text());
    endings.fail("a.wav", "Not a regular file.");
    endings.skip("b.wav", "Skipped.");
    EXPECT_TRUE(endings.tried("a.wav"));
    EXPECT_TRUE(endings.tried("b.wav"));
    endings.clear();
    EXPECT_FALSE(endings.tried("a.wav"));
    EXPECT_FALSE(endings.tried("b.wav"));
}

} // namespace
} // namespace sonvark::engine
