#pragma once

#include "engine/amr/AmrNbEncoder.h"
#include "engine/ffmpeg/PieceNaming.h"
#include "engine/process/Failure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// What one step of encoding a file's pieces gave.
struct [[nodiscard]] AmrPiecesStep {
    bool finished = false; // every piece is encoded, or the encoding failed
    double fraction = 0;   // the share of the samples encoded so far, 0 to 1
    // Why a piece could not be made, with the piece's name; the rest are dropped.
    EngineDone outcome;
};

// Makes one file's AMR pieces when the converter cannot encode AMR: the converter writes the
// pieces as WAVE files into a folder of Sonvark's staging folder, under the names the pieces
// get, and this encodes them one after another into the output folder, each under its piece's
// name with ".amr", removing each WAVE file once its piece is done. With a temporary prefix the
// pieces are encoded under their temporary names and take their final ones only at the file's
// end (placeEncoded), as the converter's own pieces do, so that a file failing part-way never
// mixes its pieces with an older set. Whatever is left in the staging folder, and every
// temporary piece not placed, is removed when the object ends (a run that was ended early).
class AmrPieceEncoding {
public:
    // How much is encoded in one step: one second of sound, a few milliseconds of work, so that
    // the window answers between two steps.
    static constexpr int kFramesPerStep = 50;

    // The folder of the staging folder that receives the converter's WAVE pieces. Each of the
    // run's side-by-side conversions has its own, so that one file's start, which clears away
    // WAVE pieces of its base name, never touches another file's.
    static std::string waveFolderIn(const std::string& stagingFolder, int workingSlot = 0);

    // Makes the wave folder and removes WAVE pieces of this base name that an earlier run left
    // there, so that only what this conversion writes is encoded.
    AmrPieceEncoding(std::string waveFolder, std::string outputFolder, std::string baseName,
                     PieceNaming naming = PieceNaming::numbered, std::string temporaryPrefix = {});
    ~AmrPieceEncoding();
    AmrPieceEncoding(const AmrPieceEncoding&) = delete;
    AmrPieceEncoding& operator=(const AmrPieceEncoding&) = delete;

    const std::string& waveFolder() const { return waveFolder_; }

    // The converter has ended: notes the WAVE pieces it wrote, in name order.
    void collect();

    // Encodes at most kFramesPerStep frames of the pieces.
    AmrPiecesStep step();

    // The file's end: gives the pieces encoded under temporary names their final names, in
    // order, but for the last of them when `dropLast` (the converter failed while it wrote its
    // WAVE piece, which may be short), which is removed. A piece that cannot be renamed ends
    // the placing with its reason; those after it are removed.
    [[nodiscard]] EngineDone placeEncoded(bool dropLast);

    // Removes the pieces encoded under temporary names: a failed file over an older set.
    void removeEncoded();

private:
    void removeStagedFrom(std::size_t index);
    void removeWavePieces();
    std::string outputPathOf(const std::string& waveName) const;

    std::string waveFolder_;
    std::string outputFolder_;
    std::string baseName_;
    PieceNaming naming_;
    std::string temporaryPrefix_;
    // Final paths of the pieces encoded under temporary names and not yet placed, in order.
    std::vector<std::string> encoded_;
    std::vector<std::string> staged_; // names of the WAVE pieces, in name order
    std::uint64_t totalFrames_ = 0;
    std::uint64_t framesBefore_ = 0; // frames of the pieces already encoded
    std::size_t next_ = 0;           // the piece being encoded, or the next one
    std::optional<AmrNbEncoder> encoder_;
    std::optional<Failure> failure_;
};

} // namespace sonvark::engine
