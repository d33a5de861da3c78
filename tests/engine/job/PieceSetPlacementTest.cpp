#include "engine/job/PieceSetPlacement.h"

#include "ScratchFolder.h"
#include "engine/amr/AmrNbEncoder.h"
#include "engine/job/ConverterDecisions.h"
#include "engine/plan/TemporaryPieces.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// A folder holding an older set of three "song" pieces, and the file of a run whose pieces go
// there.
class PieceSetPlacementTest : public ::testing::Test {
protected:
    PieceSetPlacementTest() {
        for (int number = 1; number <= 3; ++number) {
            write(piece(number), "older set");
        }
    }

    std::string piece(int number) const {
        return folder.text("song0000" + std::to_string(number) + ".mp3");
    }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(fs::path(path), std::ios::binary) << text;
    }
    static bool exists(const std::string& path) { return fs::exists(fs::path(path)); }
    bool reserved(const std::string& baseName) const {
        return exists(folder.text(".sonvark-set-" + baseName + ".mp3"));
    }

    // The base name the placement gives an input's MP3 pieces in the folder.
    std::optional<std::string> reserveFor(PieceSetPlacement& sets, const std::string& input,
                                          std::int16_t existingSet = settings::kExistingReplace,
                                          bool planning = true) {
        return sets.reserve(folder.text(), folder.text(input), "mp3", PieceNaming::numbered,
                            existingSet, planning);
    }

    // The file's conversion begins under the base name the placement gave it, and writes the
    // first two pieces anew.
    std::unique_ptr<JobFile> fileWritingTwoPieces() {
        auto file = std::make_unique<JobFile>(options, ConverterSettings{},
                                              PieceLength{}.next("2", settings::Unit::seconds));
        file->settings.input = folder.text("in/song.wav");
        const std::optional<std::string> baseName =
            reserveFor(placement, "in/song.wav", settings::kExistingReplace, false);
        EXPECT_EQ(baseName, "song");
        file->settings.pieceBaseName = baseName.value_or("");
        file->settings.temporaryPrefix = temporaryPiecePrefix();
        file->pieceFolder = folder.text();
        file->extension = "mp3";
        file->pieces.emplace(file->pieceFolder, "song", "mp3");
        write(piece(1), "new piece one");
        write(piece(2), "new piece two, cut short");
        return file;
    }

    test::ScratchFolder folder{"piece-sets"};
    settings::OptionValues options;
    PieceSetPlacement placement;
};

// What the run's option for an older set makes of a folder that holds one, and the reservation
// that keeps other processes off the chosen name.
TEST_F(PieceSetPlacementTest, ReservesANameAsTheOptionForAnOlderSetSays) {
    struct Case {
        const char* what;
        std::int16_t existingSet;
        bool planning;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"replace", settings::kExistingReplace, false, "song"},
        {"keep", settings::kExistingKeep, false, "song (2)"},
        {"skip", settings::kExistingSkip, false, std::nullopt},
        {"a plan keeps", settings::kExistingKeep, true, "song (2)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PieceSetPlacement fresh;
        const std::optional<std::string> baseName =
            reserveFor(fresh, "in/song.wav", c.existingSet, c.planning);
        EXPECT_EQ(baseName, c.expected);
        // Only a conversion reserves against other processes.
        EXPECT_EQ(baseName && reserved(*baseName), baseName && !c.planning);
        if (baseName && !c.planning) {
            fs::remove(fs::path(folder.text(".sonvark-set-" + *baseName + ".mp3")));
        }
    }
}

// Within one run a name being written is not given twice, and an input is never a piece's name.
TEST_F(PieceSetPlacementTest, GivesNoNameTwiceNorAnInputsName) {
    write(folder.text("talk00001.mp3"), "an input of the run");
    placement.protectInput(folder.text("talk00001.mp3"));
    EXPECT_EQ(reserveFor(placement, "a/song.wav"), "song");
    EXPECT_EQ(reserveFor(placement, "b/song.flac"), "song (2)");
    EXPECT_EQ(reserveFor(placement, "talk.wav"), "talk (2)");
}

// A converted set replaces the older one whole; a failed one keeps only its counted pieces and
// leaves the older set's others. Either way its name is given up and its pieces stay protected.
TEST_F(PieceSetPlacementTest, PlacesAConvertedSetAndTrimsAFailedOne) {
    struct Case {
        const char* what;
        EngineDone outcome;
        bool secondKept;
        bool olderThirdKept;
    };
    const Case cases[] = {
        {"converted", EngineDone{}, true, false},
        {"failed", Failure{Failure::Kind::ConverterFailed, "No space left on device"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int number = 1; number <= 3; ++number) {
            write(piece(number), "older set");
        }
        placement.clear();
        const auto file = fileWritingTwoPieces();
        const std::string temporary = temporaryPiecePath(piece(4), file->settings.temporaryPrefix);
        write(temporary, "a piece that never took its name");
        const std::vector<std::string> written = file->pieces->writtenPieces();
        ASSERT_EQ(written, (std::vector<std::string>{piece(1), piece(2)}));
        const std::vector<std::string> counted =
            c.outcome ? written : std::vector<std::string>{piece(1)};

        placement.placeSet(*file, FileVerdict{written, counted, c.outcome});

        EXPECT_TRUE(exists(piece(1)));
        EXPECT_EQ(exists(piece(2)), c.secondKept);
        EXPECT_EQ(exists(piece(3)), c.olderThirdKept);
        EXPECT_FALSE(exists(temporary));
        EXPECT_FALSE(reserved("song"));
        // The pieces written stay the run's own: another file of the name takes the next one.
        EXPECT_EQ(reserveFor(placement, "other/song.ogg"), "song (2)");
    }
}

// A stopped file's pieces are incomplete: all it wrote goes, its temporaries too, and the older
// set's pieces it had not reached stay.
TEST_F(PieceSetPlacementTest, DropsEveryPieceOfAStoppedFile) {
    const auto file = fileWritingTwoPieces();
    const std::string temporary = temporaryPiecePath(piece(3), file->settings.temporaryPrefix);
    write(temporary, "being written");

    placement.dropStopped(*file);

    EXPECT_FALSE(exists(piece(1)));
    EXPECT_FALSE(exists(piece(2)));
    EXPECT_TRUE(exists(piece(3)));
    EXPECT_FALSE(exists(temporary));
    EXPECT_FALSE(reserved("song"));
    EXPECT_EQ(reserveFor(placement, "in/song.wav", settings::kExistingReplace, false), "song");
}

// The first file that asks decides for the whole run; files side by side that ask later keep
// it, and a new run decides anew.
TEST(ConverterDecisionsTest, TheFirstQuestionDecidesForTheRun) {
    const std::string withCutting = "Filters:\n ... asegment          A->N       Segment audio.\n";
    const std::string withAmr = "Encoders:\n A....D libopencore_amrnb  AMR-NB (codec amr_nb)\n";
    ConverterDecisions decisions;
    EXPECT_EQ(decisions.pieceCutting(), PieceCutting::Undecided);
    EXPECT_EQ(decisions.amrEncoder(), AmrEncoder::Undecided);

    decisions.decidePieceCutting(withCutting);
    decisions.decidePieceCutting("Filters:\n");
    EXPECT_EQ(decisions.pieceCutting(), PieceCutting::OneDecode);
    EXPECT_FALSE(decisions.decideAmrEncoder(withAmr));
    EXPECT_FALSE(decisions.decideAmrEncoder("Encoders:\n"));
    EXPECT_EQ(decisions.amrEncoder(), AmrEncoder::Converter);

    decisions.clear();
    decisions.decidePieceCutting("Filters:\n");
    decisions.decidePieceCutting(withCutting);
    EXPECT_EQ(decisions.pieceCutting(), PieceCutting::CommandPerPiece);
    // Without the converter's encoder, this build's own encodes; without that too, the user is
    // told, once.
    const bool ownEncoder = AmrNbEncoder::available();
    EXPECT_EQ(decisions.decideAmrEncoder("Encoders:\n"), !ownEncoder);
    EXPECT_EQ(decisions.amrEncoder(), ownEncoder ? AmrEncoder::Sonvark : AmrEncoder::Nobody);
    EXPECT_FALSE(decisions.decideAmrEncoder("Encoders:\n"));
}

} // namespace
} // namespace sonvark::engine
