/*
 * Turns the WAVE pieces in one staging folder into AMR pieces, one at a time. collect() lists and
 * sorts the pieces and adds up their frames. Each step() call then opens an AmrNbEncoder for
 * staged_[next_] when none is open and runs at most kFramesPerStep frames. When a piece finishes,
 * its WAVE file is deleted and next_ moves on; with a temporary prefix, its final path is queued
 * in encoded_ for placeEncoded(). A failure is kept in failure_ and returned by every later step.
 */
#include "engine/amr/AmrPieceEncoding.h"

#include "engine/plan/PieceCheck.h"
#include "engine/plan/TemporaryPieces.h"
#include "platform/FileSystem.h"

#include <algorithm>

namespace sonvark::engine {

namespace {

constexpr const char* kWaveExtension = "wav";
constexpr const char* kAmrExtension = "amr";

// Cuts as many characters as "wav" has and appends "amr", so "talk00003.wav" becomes
// "talk00003.amr". Every name in staged_ passed isPieceName with kWaveExtension.
std::string amrNameOf(const std::string& waveName) {
    return waveName.substr(0, waveName.size() - std::string(kWaveExtension).size()) + kAmrExtension;
}

// The frames a WAVE piece gives, read from its header; 0 when it cannot be read, so that an
// unreadable piece weighs nothing in the progress and fails when its turn comes.
std::uint64_t framesOf(const std::string& path) {
    auto wave = WaveReader::open(path);
    if (wave) {
        // Rounds up, because the encoder fills a short last frame with silence: 321 blocks give
        // (321 + 159) / 160 = 3 frames.
        return (wave->blockCount() + AmrNbEncoder::kSamplesPerFrame - 1) /
               AmrNbEncoder::kSamplesPerFrame;
    }
    return 0;
}

} // namespace

std::string AmrPieceEncoding::waveFolderIn(const std::string& stagingFolder, int workingSlot) {
    // Slot 0 or below gives "amr", slot 1 gives "amr2" and slot 2 gives "amr3", the same numbering
    // decodedWavePath uses for its "tmp" files.
    return platform::joinPath(stagingFolder,
                              workingSlot <= 0 ? "amr" : "amr" + std::to_string(workingSlot + 1));
}

AmrPieceEncoding::AmrPieceEncoding(std::string waveFolder, std::string outputFolder,
                                   std::string baseName, PieceNaming naming,
                                   std::string temporaryPrefix)
    : waveFolder_(std::move(waveFolder)), outputFolder_(std::move(outputFolder)),
      baseName_(std::move(baseName)), naming_(naming),
      temporaryPrefix_(std::move(temporaryPrefix)) {
    // A folder that cannot be made shows as the converter's own error when it cannot write.
    (void)platform::createFolder(waveFolder_);
    removeWavePieces();
}

AmrPieceEncoding::~AmrPieceEncoding() {
    // The encoder goes first: it removes its unfinished file in the output folder. The WAVE
    // pieces go whether they were collected or not, so that a conversion that was ended early
    // leaves none behind.
    encoder_.reset();
    removeWavePieces();
    removeEncoded();
}

std::string AmrPieceEncoding::outputPathOf(const std::string& waveName) const {
    // The encoder writes to this path: the piece's AMR name in the output folder, as
    // temporaryPiecePath makes it with the prefix. placeEncoded later moves it to the name without
    // the prefix.
    return temporaryPiecePath(platform::joinPath(outputFolder_, amrNameOf(waveName)),
                              temporaryPrefix_);
}

EngineDone AmrPieceEncoding::placeEncoded(bool dropLast) {
    // The dropped piece's temporary file is deleted before any placing, so it never takes its
    // final name.
    if (dropLast && !encoded_.empty()) {
        (void)platform::deleteFile(temporaryPiecePath(encoded_.back(), temporaryPrefix_));
        encoded_.pop_back();
    }
    for (std::size_t i = 0; i < encoded_.size(); ++i) {
        const platform::Done placed =
            placePiece(temporaryPiecePath(encoded_[i], temporaryPrefix_), encoded_[i]);
        if (!placed) {
            const Failure failure{
                Failure::Kind::AmrEncoding,
                encoded_[i] +
                    ": the complete piece could not be given its name: " + placed.error().text()};
            // Pieces before i already carry their final names, so they leave encoded_ first.
            // removeEncoded then deletes only piece i and those after it: with 5 pieces and a
            // failure at i = 2, pieces 0 and 1 stay and 2 to 4 are removed.
            encoded_.erase(encoded_.begin(), encoded_.begin() + static_cast<std::ptrdiff_t>(i));
            removeEncoded();
            return failure;
        }
    }
    // Every piece is placed; clearing keeps the destructor's removeEncoded from deleting anything
    // under those names.
    encoded_.clear();
    return {};
}

void AmrPieceEncoding::removeEncoded() {
    for (const std::string& piece : encoded_) {
        (void)platform::deleteFile(temporaryPiecePath(piece, temporaryPrefix_));
    }
    encoded_.clear();
}

void AmrPieceEncoding::removeWavePieces() {
    const platform::FolderListing listing = platform::listFolder(waveFolder_);
    for (const platform::FolderEntry& entry : listing.entries) {
        // Unlike collect(), this deletes any matching entry that is not a folder, not only regular
        // files or links to one.
        if (entry.kind != platform::EntryKind::Folder &&
            isPieceName(entry.name, baseName_, kWaveExtension, naming_)) {
            (void)platform::deleteFile(platform::joinPath(waveFolder_, entry.name));
        }
    }
}

void AmrPieceEncoding::removeStagedFrom(std::size_t index) {
    for (std::size_t i = index; i < staged_.size(); ++i) {
        (void)platform::deleteFile(platform::joinPath(waveFolder_, staged_[i]));
    }
    // Moving next_ to the end makes step() count every piece as handled, so none of the deleted
    // pieces is opened again.
    next_ = std::max(next_, staged_.size());
}

void AmrPieceEncoding::collect() {
    staged_.clear();
    totalFrames_ = 0;
    const platform::FolderListing listing = platform::listFolder(waveFolder_);
    for (const platform::FolderEntry& entry : listing.entries) {
        if (entry.isRegularFileOrLinkToOne &&
            isPieceName(entry.name, baseName_, kWaveExtension, naming_)) {
            staged_.push_back(entry.name);
        }
    }
    // The numbers are zero-padded to five digits, so name order is piece order: "x00009" comes
    // before "x00010".
    std::sort(staged_.begin(), staged_.end());
    for (const std::string& name : staged_) {
        totalFrames_ += framesOf(platform::joinPath(waveFolder_, name));
    }
}

AmrPiecesStep AmrPieceEncoding::step() {
    // A failure sticks: every later step reports it as finished with a fraction of 0.
    if (failure_) {
        return {true, 0, *failure_};
    }
    // The encoder is opened here when needed, so one step can both open a piece and encode its
    // first frames.
    if (!encoder_ && next_ < staged_.size()) {
        const std::string& name = staged_[next_];
        auto opened = AmrNbEncoder::open(platform::joinPath(waveFolder_, name), outputPathOf(name));
        if (!opened) {
            failure_ = Failure{Failure::Kind::AmrEncoding,
                               amrNameOf(name) + ": " + amrErrorText(opened.error())};
            // The piece that failed and every one after it are deleted from the wave folder, since
            // none of them will be encoded.
            removeStagedFrom(next_);
            return {true, 0, *failure_};
        }
        encoder_.emplace(*std::move(opened));
    }
    if (encoder_) {
        const AmrEncodeStep encoded = encoder_->encode(kFramesPerStep);
        if (!encoded.outcome) {
            failure_ =
                Failure{Failure::Kind::AmrEncoding,
                        amrNameOf(staged_[next_]) + ": " + amrErrorText(encoded.outcome.error())};
            encoder_.reset();
            removeStagedFrom(next_);
            return {true, 0, *failure_};
        }
        if (encoded.finished) {
            framesBefore_ += encoder_->frameCount();
            encoder_.reset();
            // Without a prefix the piece already has its final name, so there is nothing for
            // placeEncoded to do.
            if (!temporaryPrefix_.empty()) {
                encoded_.push_back(platform::joinPath(outputFolder_, amrNameOf(staged_[next_])));
            }
            (void)platform::deleteFile(platform::joinPath(waveFolder_, staged_[next_]));
            ++next_;
        }
    }
    const std::uint64_t done = framesBefore_ + (encoder_ ? encoder_->framesDone() : 0);
    // Two pieces of 100 frames, the first done and 30 frames into the second, give (100 + 30) /
    // 200 = 0.65. No frames at all gives 1, and min keeps the value at most 1.
    const double fraction =
        totalFrames_ == 0 ? 1.0 : std::min(1.0, double(done) / double(totalFrames_));
    // With nothing collected, the first step already reports finished.
    return {next_ >= staged_.size(), fraction, {}};
}

} // namespace sonvark::engine
