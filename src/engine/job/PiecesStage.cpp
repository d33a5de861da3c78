#include "engine/job/PiecesStage.h"

#include "engine/ffmpeg/CopyReach.h"
#include "engine/job/FileNote.h"
#include "engine/job/LengthCheck.h"
#include "engine/job/PlannedPieces.h"
#include "engine/plan/PieceRetag.h"
#include "engine/plan/TemporaryPieces.h"
#include "platform/FileSystem.h"
#include "settings/OptionValues.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace sonvark::engine {

namespace {

// What the converter says when a piece received no audio at all.
constexpr std::string_view kEmptyOutput = "Output file is empty, nothing was encoded";

// What the converter says when it could not finish writing an output file.
constexpr std::string_view kWriteFailures[] = {"Error writing trailer of ", "Error closing file "};

// Whether the converter printed a line that begins with the text. A name it echoes never
// begins a line ("Input #0, wav, from '...'"), so a file named like the message does not count.
bool printedLine(const std::string& output, std::string_view start) {
    for (size_t at = output.find(start); at != std::string::npos; at = output.find(start, at + 1)) {
        if (at == 0 || output[at - 1] == '\n' || output[at - 1] == '\r') {
            return true;
        }
    }
    return false;
}

std::int32_t wholeSeconds(std::int64_t milliseconds) {
    return static_cast<std::int32_t>(milliseconds / 1000);
}

} // namespace

PiecesStage::PiecesStage(std::vector<PieceSpan> plan, bool searchedPauses,
                         std::optional<std::vector<Pause>> pauses)
    : plan_(std::move(plan)), searchedPauses_(searchedPauses), pauses_(std::move(pauses)) {}

StageResult PiecesStage::start(JobFile& file, JobContext& context) {
    if (file.encodesAmr() && context.amrEncoder() == AmrEncoder::Sonvark) {
        amr_ = std::make_unique<AmrPieceEncoding>(
            AmrPieceEncoding::waveFolderIn(context.stagingFolder(), file.settings.workingSlot),
            file.pieceFolder, file.settings.pieceBaseName, file.settings.naming,
            file.settings.temporaryPrefix);
        file.settings.amrWaveFolder = amr_->waveFolder();
    }
    const bool copies = keepsOriginalAudio(file.settings);
    shares_.emplace(copies, searchedPauses_, amr_ != nullptr);
    if (plan_.empty()) {
        way_ = Way::CutAsItGoes;
        // The pieces cut as the command goes get the cover as they take their final names.
        if (formatCarriesTags(file.settings)) {
            cover_ = sourceCover(file.input());
        }
        file.progressReader.begin();
        return handle(file, context,
                      command_.start(context, conversionCommand(file.settings, file.pieceLength)));
    }
    way_ = copies ? Way::CopiedSeveralPerCommand : Way::OneCommandPerPiece;
    // A file that stays one piece keeps the source's own title and track, which the converter
    // copies; only pieces of a file are numbered. Tags the plan gives its pieces (a chapter's
    // title) go only where the format has a place for them.
    title_ = numberingTitle(file, context.options(), plan_.size());
    if (!formatCarriesTags(file.settings)) {
        for (PieceSpan& piece : plan_) {
            piece.tags.reset();
        }
    } else {
        cover_ = sourceCover(file.input());
    }
    if (!copies && context.pieceCutting() == PieceCutting::OneDecode) {
        way_ = Way::OneDecodeForManyPieces;
        groups_ = onePassPiecesCommands(file.settings, plan_, title_);
        groupIndex_ = 0;
    }
    pieceIndex_ = 0;
    return startPiece(file, context);
}

StageResult PiecesStage::startPiece(JobFile& file, JobContext& context) {
    if (way_ == Way::OneDecodeForManyPieces) {
        PieceGroup& group = groups_[groupIndex_];
        pieceIndex_ = group.first;
        pieceCount_ = group.count;
        // The command's first output spans all of its pieces, so its times count through them
        // from the first piece's start.
        const PieceSpan& first = plan_[group.first];
        const PieceSpan& last = plan_[group.first + group.count - 1];
        std::optional<std::int32_t> spanSeconds;
        if (last.lengthMilliseconds) {
            spanSeconds = wholeSeconds(last.startMilliseconds + *last.lengthMilliseconds -
                                       first.startMilliseconds);
        }
        file.progressReader.begin(wholeSeconds(first.startMilliseconds), spanSeconds);
        pieceOutput_.clear();
        return handle(file, context, command_.start(context, std::move(group.command)));
    }
    const PieceSpan& piece = plan_[pieceIndex_];
    if (way_ == Way::CopiedSeveralPerCommand) {
        CopiedPieces copied = copiedPiecesCommand(file.settings, plan_, pieceIndex_, title_);
        pieceCount_ = copied.count;
        const PieceSpan& last = plan_[pieceIndex_ + copied.count - 1];
        std::optional<std::int32_t> spanSeconds;
        if (last.lengthMilliseconds) {
            spanSeconds = wholeSeconds(last.startMilliseconds + *last.lengthMilliseconds -
                                       piece.startMilliseconds);
        }
        file.progressReader.begin(wholeSeconds(piece.startMilliseconds), spanSeconds);
        pieceOutput_.clear();
        return handle(file, context, command_.startCopy(context, std::move(copied.command)));
    }
    const int index = static_cast<int>(pieceIndex_);
    pieceCount_ = 1;
    const std::optional<PieceTags> tags = pieceTags(plan_, pieceIndex_, title_);
    std::optional<std::int32_t> lengthSeconds;
    if (piece.lengthMilliseconds) {
        lengthSeconds = wholeSeconds(*piece.lengthMilliseconds);
    }
    file.progressReader.begin(wholeSeconds(piece.startMilliseconds), lengthSeconds);
    CommandLine command = pieceCommand(file.settings, piece, index, tags);
    pieceOutput_ = command.arguments.back();
    return handle(file, context, command_.start(context, std::move(command)));
}

StageResult PiecesStage::step(JobFile& file, JobContext& context) {
    return handle(file, context, command_.look());
}

StageResult PiecesStage::handle(JobFile& file, JobContext& context, const CommandLook& look) {
    if (!look.output.empty()) {
        if (const auto shown = file.progressReader.read(look.output)) {
            context.show(file, shares_->ofPieces(*shown));
        }
    }
    if (auto waiting = notEndedYet(look, command_)) {
        return std::move(*waiting);
    }
    return commandOver(file, context, **look.result);
}

// A command is over: the next piece follows, or the converter's part of the file is done.
StageResult PiecesStage::commandOver(JobFile& file, JobContext& context, CommandEnd result) {
    const bool byPlan = way_ != Way::CutAsItGoes;
    // The converter ends with status 0 even when it could not finish writing its one output
    // file (a full disk); its own error lines are then the only sign, and the piece is cut
    // short.
    if (byPlan && result.exitStatus == 0 &&
        std::any_of(std::begin(kWriteFailures), std::end(kWriteFailures),
                    [&](std::string_view line) { return printedLine(result.output, line); })) {
        result.exitStatus = 1;
    }
    if (byPlan && result.exitStatus == 0) {
        noteReach(result);
    }
    // Pieces from one decode are told apart by how far the input reached, as copied ones are:
    // a duration that the converter estimated too long leaves the pieces past the end of the
    // audio without sound, and they go.
    if (way_ == Way::OneDecodeForManyPieces && result.exitStatus == 0) {
        if (const auto unreached =
                firstPieceNotReached(result.output, plan_, pieceIndex_, pieceCount_)) {
            for (size_t index = *unreached; index < pieceIndex_ + pieceCount_; ++index) {
                (void)platform::deleteFile(
                    convertedPieceOutput(file.settings, static_cast<int>(index)).path);
            }
            noteComplete(pieceIndex_, *unreached - pieceIndex_);
            return conversionOver(file, context, result);
        }
    }
    // A duration that the converter estimated too long puts a piece past the end of the audio;
    // the converter then writes a file that holds no sound, which no player can read, and every
    // later piece would be the same.
    if (way_ != Way::OneDecodeForManyPieces && byPlan && result.exitStatus == 0 &&
        printedLine(result.output, kEmptyOutput)) {
        (void)platform::deleteFile(pieceOutput_);
        return conversionOver(file, context, result);
    }
    // Copied pieces are told apart by how far the input reached; those past its end go.
    if (way_ == Way::CopiedSeveralPerCommand && result.exitStatus == 0) {
        if (const auto unreached =
                firstPieceNotReached(result.output, plan_, pieceIndex_, pieceCount_)) {
            for (size_t index = *unreached; index < pieceIndex_ + pieceCount_; ++index) {
                (void)platform::deleteFile(
                    writtenPiecePath(file.settings, static_cast<int>(index)));
            }
            noteComplete(pieceIndex_, *unreached - pieceIndex_);
            return conversionOver(file, context, result);
        }
    }
    if (byPlan && result.exitStatus == 0) {
        noteComplete(pieceIndex_, pieceCount_);
    }
    const bool more = pieceIndex_ + pieceCount_ < plan_.size();
    if (more && result.exitStatus == 0) {
        pieceIndex_ += pieceCount_;
        ++groupIndex_;
        return startPiece(file, context);
    }
    if (result.exitStatus != 0 && amr_ && byPlan && !pieceOutput_.empty()) {
        // The failed piece is cut short; only the finished ones become AMR pieces.
        (void)platform::deleteFile(pieceOutput_);
    }
    if (result.exitStatus != 0 && amr_ && way_ == Way::OneDecodeForManyPieces) {
        // Any piece of the failed command may be cut short, or not even begun.
        for (size_t index = pieceIndex_; index < pieceIndex_ + pieceCount_; ++index) {
            (void)platform::deleteFile(
                convertedPieceOutput(file.settings, static_cast<int>(index)).path);
        }
    }
    return conversionOver(file, context, result);
}

// A command that wrote pieces ended well: the input's audio reached as far as the converter's
// final progress line counts from its first piece's start. A piece written on its own that
// received no audio tells nothing, since its converter counts nothing.
void PiecesStage::noteReach(const CommandEnd& result) {
    if (way_ == Way::OneCommandPerPiece && printedLine(result.output, kEmptyOutput)) {
        return;
    }
    if (const auto time = finalReportedTime(result.output)) {
        reachedEnd_ = plan_[pieceIndex_].startMilliseconds + *time;
    }
}

// The pieces of the plan are written. When the audio really ended elsewhere than the probe
// said, the plan is made again from its real end, the pieces that change are written again and
// the ones past the end go (a chapter plan keeps its cuts, and only loses the chapters past the
// end); what comes back is the first of the commands that write them.
// Nothing when every written piece stays as it is, and the pieces are placed.
std::optional<StageResult> PiecesStage::followRealLength(JobFile& file, JobContext& context) {
    const bool byChapters = file.pieceLength.chaptersPerPiece() > 0;
    if (replanned_ || way_ == Way::CutAsItGoes || !reachedEnd_ ||
        (!byChapters && file.pieceLength.seconds() < 1)) {
        return std::nullopt;
    }
    replanned_ = true;
    const std::optional<std::int64_t> probed = file.durationReader.milliseconds();
    if (probed) {
        addNote(file.note, shortAudioNote(*probed, *reachedEnd_));
    }
    const bool dropped = complete_ < plan_.size();
    if (!dropped && probed && std::abs(*reachedEnd_ - *probed) <= kLengthToleranceMilliseconds) {
        return std::nullopt;
    }
    std::optional<LengthReplan> replan =
        byChapters
            ? trimChaptersToRealEnd(plan_, complete_, *reachedEnd_)
            : replanToRealEnd(plan_, complete_, *reachedEnd_, file.pieceLength.seconds(),
                              pauses_ ? &*pauses_ : nullptr,
                              settings::usablePauseWindow(context.options().pauseWindowSeconds));
    if (!replan) {
        return std::nullopt;
    }
    std::optional<std::string> title = numberingTitle(file, context.options(), replan->plan.size());
    // A file that turns out to be one piece keeps the source's own title and track, which
    // only the converter copies, so that piece is written again.
    if (title_ && !title) {
        replan->firstWritten = 0;
    }
    // Pieces that Sonvark encodes to AMR are still WAVE pieces in the staging folder, which
    // become AMR pieces only once the plan is written whole.
    for (std::size_t index = replan->firstWritten; index < complete_; ++index) {
        const int number = static_cast<int>(index);
        (void)platform::deleteFile(amr_ ? convertedPieceOutput(file.settings, number).path
                                        : writtenPiecePath(file.settings, number));
    }
    if (title != title_ || replan->plan.size() != plan_.size()) {
        retagBefore_ = replan->firstWritten;
    }
    title_ = std::move(title);
    plan_ = std::move(replan->plan);
    complete_ = replan->firstWritten;
    if (complete_ >= plan_.size()) {
        return std::nullopt;
    }
    pieceIndex_ = complete_;
    if (way_ == Way::OneDecodeForManyPieces) {
        groups_ =
            onePassPiecesCommands(file.settings, plan_, title_, kLongestCommandLine, pieceIndex_);
        groupIndex_ = 0;
    }
    return startPiece(file, context);
}

// The command that wrote pieces first .. first + count - 1 has ended well: each of them is
// complete. They take their final names only when the whole file is over, so that an older set
// of the same names is replaced at once rather than piece by piece.
void PiecesStage::noteComplete(std::size_t first, std::size_t count) {
    complete_ = std::max(complete_, first + count);
}

// The complete pieces take their final names. Pieces that Sonvark encodes to AMR are written
// into the staging folder and get their names when they are encoded. A piece that cannot be
// renamed fails the file, as a piece that could not be written does; its number comes back, and
// it and the ones after it keep their temporary names, which go with the file.
std::optional<std::size_t> PiecesStage::placeComplete(const JobFile& file,
                                                      CommandEnd& result) const {
    if (amr_ || file.settings.temporaryPrefix.empty()) {
        return std::nullopt;
    }
    for (std::size_t index = 0; index < complete_; ++index) {
        const int number = static_cast<int>(index);
        // A piece written before the real count was known is numbered again; one whose tags
        // cannot be written keeps its audio and its old number.
        if (index < retagBefore_) {
            if (const auto tags = pieceTags(plan_, index, title_)) {
                (void)retagPiece(writtenPiecePath(file.settings, number), *tags);
            }
        }
        // A piece without the cover is still the piece: a picture that cannot be added fails
        // nothing.
        if (cover_) {
            (void)attachCover(writtenPiecePath(file.settings, number), *cover_);
        }
        const platform::Done placed =
            placePiece(writtenPiecePath(file.settings, number), piecePath(file.settings, number));
        if (!placed) {
            result.exitStatus = 1;
            result.output +=
                "\n" + piecePath(file.settings, number) +
                ": the complete piece could not be given its name: " + placed.error().text() + "\n";
            return index;
        }
    }
    return std::nullopt;
}

// How many pieces the command that cut the file as it went left under temporary names, once a
// last piece that holds none of the input's audio is removed.
std::size_t PiecesStage::keepCutPiecesWithAudio(const JobFile& file,
                                                const CommandEnd& result) const {
    const std::string& prefix = file.settings.temporaryPrefix;
    const std::vector<std::string> names =
        temporaryPieceNames(file.pieceFolder, prefix, pieceBaseName(file.settings), file.extension);
    const std::optional<std::int64_t> end = finalReportedTime(result.output);
    if (result.exitStatus != 0 || !end ||
        piecesWithAudio(names.size(), file.pieceLength.seconds(), *end) == names.size()) {
        return names.size();
    }
    (void)platform::deleteFile(platform::joinPath(file.pieceFolder, prefix + names.back()));
    return names.size() - 1;
}

// The converter's part of the file is over. Its AMR pieces, when Sonvark makes them, follow in
// a stage of their own; otherwise the file is done.
StageResult PiecesStage::conversionOver(JobFile& file, JobContext& context, CommandEnd result) {
    if (result.exitStatus == 0) {
        if (auto followUp = followRealLength(file, context)) {
            return std::move(*followUp);
        }
    }
    if (const auto shown = file.progressReader.finish()) {
        context.show(file, shares_->ofPieces(*shown));
    }
    // A file that failed leaves an older set of its pieces' names as it was: its complete pieces
    // take their names only where no older set would be mixed with them.
    const bool places =
        result.exitStatus == 0 || !(file.pieces && file.pieces->foundEarlierPieces());
    std::optional<std::size_t> unplaced;
    if (way_ != Way::CutAsItGoes && places) {
        unplaced = placeComplete(file, result);
    }
    FileOver over{result, std::nullopt, {}};
    if (unplaced) {
        over.lastCommandPieces = std::pair{*unplaced, plan_.size() - *unplaced};
    } else if (way_ != Way::CutAsItGoes) {
        over.lastCommandPieces = std::pair{pieceIndex_, pieceCount_};
    } else if (!amr_ && places) {
        // The pieces cut as the command went are complete but for the one it was writing
        // when it failed, which goes without ever having had its final name.
        const bool failed = result.exitStatus != 0;
        const std::size_t count = keepCutPiecesWithAudio(file, result);
        const std::size_t complete = failed && count > 0 ? count - 1 : count;
        // Only now is their count known, which their numbered tags tell.
        const std::optional<std::string> title = numberingTitle(file, context.options(), complete);
        const auto beforePlacing = [&](const std::string& piece, std::size_t index) {
            if (title) {
                (void)retagPiece(piece, numberedTags(*title, static_cast<int>(index) + 1,
                                                     static_cast<int>(complete)));
            }
            if (cover_) {
                (void)attachCover(piece, *cover_);
            }
        };
        if (const auto dropped = placeTemporaryPieces(
                file.pieceFolder, file.settings.temporaryPrefix, pieceBaseName(file.settings),
                file.extension, failed, beforePlacing)) {
            over.lastCommandPieces = std::pair{*dropped, std::size_t{1}};
        }
    }
    if (!amr_) {
        return over;
    }
    amr_->collect();
    return ToAmrEncoding{std::move(amr_), std::move(over)};
}

} // namespace sonvark::engine
