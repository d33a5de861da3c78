#pragma once

#include "engine/amr/AmrPieceEncoding.h"
#include "engine/ffmpeg/OnePassPieces.h"
#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/ProgressShares.h"
#include "engine/job/RunningCommand.h"
#include "engine/job/StageResult.h"
#include "engine/plan/CoverPicture.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// Writes a file's pieces, in one of three ways chosen once, when the stage is made:
//  - one command per piece of the plan, each piece encoded on its own so that its header is
//    its own, numbered in its tags when the pieces carry tags;
//  - several pieces of the plan per command that decodes the input once, when the context asks
//    for it: every piece still gets its own file, header, tags and exact length, at about the
//    cost of one decode of the file;
//  - several pieces of the plan per command when the input's audio is kept as it is, since
//    starting the converter costs far more than copying a piece's packets;
//  - one command that cuts the whole file as it goes, when its duration is not known and the
//    plan is empty.
// Once the pieces are written, the real end of the audio (how far the last command reached)
// is held against the probe's duration: when they differ, the pieces are planned again from the
// real end (see LengthCheck.h), the pieces that change are written again by the same kind of
// command, opened where they start, and the kept pieces' numbered tags get the real count.
// A piece that fails ends the file, since the next ones would most likely fail the same way (a
// full disk, an unreadable input) and its reason is the one to report. When Sonvark encodes
// the AMR pieces, the converter writes WAVE pieces into the staging folder, and the AMR
// encoding follows.
class PiecesStage {
public:
    enum class Way {
        OneCommandPerPiece,
        OneDecodeForManyPieces,
        CopiedSeveralPerCommand,
        CutAsItGoes,
    };

    PiecesStage(std::vector<PieceSpan> plan, bool searchedPauses,
                std::optional<std::vector<Pause>> pauses = std::nullopt);

    [[nodiscard]] StageResult start(JobFile& file, JobContext& context);
    [[nodiscard]] StageResult step(JobFile& file, JobContext& context);
    StopLook letEnd() { return command_.letEnd(); }

private:
    [[nodiscard]] StageResult startPiece(JobFile& file, JobContext& context);
    StageResult handle(JobFile& file, JobContext& context, const CommandLook& look);
    StageResult commandOver(JobFile& file, JobContext& context, CommandEnd result);
    StageResult conversionOver(JobFile& file, JobContext& context, CommandEnd result);
    std::optional<StageResult> followRealLength(JobFile& file, JobContext& context);
    std::size_t keepCutPiecesWithAudio(const JobFile& file, const CommandEnd& result) const;
    void noteReach(const CommandEnd& result);
    void noteComplete(std::size_t first, std::size_t count);
    std::optional<std::size_t> placeComplete(const JobFile& file, CommandEnd& result) const;

    std::vector<PieceSpan> plan_;
    bool searchedPauses_;
    // The pauses the search found, in which a plan made again from the real end cuts too.
    std::optional<std::vector<Pause>> pauses_;
    Way way_ = Way::CutAsItGoes;
    std::optional<ProgressShares> shares_;
    RunningCommand command_;
    // The piece the running command writes first, and how many it writes from there.
    std::size_t pieceIndex_ = 0;
    std::size_t pieceCount_ = 1;
    // The pieces of the plan, from the first, that commands which ended well wrote completely;
    // they keep their temporary names until the whole file is over.
    std::size_t complete_ = 0;
    // Where the input's audio really ended, as far as the commands that wrote pieces reached,
    // in milliseconds from its start; nothing before a command told it.
    std::optional<std::int64_t> reachedEnd_;
    // Whether the plan was made again from the real end of the audio; it is made again once.
    bool replanned_ = false;
    // The pieces, from the first, that were written before the count of the file's pieces
    // changed, and whose numbered tags are written again before they take their final names.
    std::size_t retagBefore_ = 0;
    // The title the pieces are numbered under; nothing when they keep the source's tags.
    std::optional<std::string> title_;
    // The source's cover, which every complete piece gets before it takes its final name.
    std::optional<CoverPicture> cover_;
    // The commands that write the pieces from one decode each, and the one running.
    std::vector<PieceGroup> groups_;
    std::size_t groupIndex_ = 0;
    // The file the running piece command writes, so that a piece without audio can go.
    std::string pieceOutput_;
    // Set when Sonvark makes the AMR pieces from the converter's WAVE pieces.
    std::unique_ptr<AmrPieceEncoding> amr_;
};

} // namespace sonvark::engine
