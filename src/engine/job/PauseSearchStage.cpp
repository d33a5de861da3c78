#include "engine/job/PauseSearchStage.h"

#include "engine/ffmpeg/PauseSearch.h"
#include "engine/plan/PauseCuts.h"
#include "settings/TypedChoices.h"

#include <algorithm>

namespace sonvark::engine {

namespace {

constexpr const char* kNoPauseSearchNote =
    "The pauses could not be searched, so it was cut at fixed lengths.";

} // namespace

PauseSearchStage::PauseSearchStage(std::vector<PieceSpan> fixedPlan)
    : plan_(std::move(fixedPlan)) {}

StageResult PauseSearchStage::start(JobFile& file, JobContext& context) {
    shares_.emplace(keepsOriginalAudio(file.settings), true,
                    file.encodesAmr() && context.amrEncoder() == AmrEncoder::Sonvark);
    file.progressReader.begin();
    const std::int64_t duration = file.durationReader.milliseconds().value_or(0);
    if (context.maySearchInHalves() && duration >= kHalvedSearchMilliseconds) {
        // The second half starts first and runs beside the first one. When it cannot be
        // started the search is made whole.
        secondHalfStart_ = duration / 2;
        const CommandLook look =
            second_.start(context, pauseSearchCommand(file.settings, secondHalfStart_));
        if (look.result) {
            secondHalfStart_ = 0;
        } else {
            stretch_ = static_cast<double>(duration) / static_cast<double>(secondHalfStart_);
            return handleFirst(
                file, context,
                first_.start(context, pauseSearchCommand(file.settings, 0, secondHalfStart_)));
        }
    }
    return handleFirst(file, context, first_.start(context, pauseSearchCommand(file.settings)));
}

StageResult PauseSearchStage::step(JobFile& file, JobContext& context) {
    // The second half's text is kept for the end of the search; it is looked at when its look
    // is due, whatever the first half does.
    if (second_.running() && second_.nextLook() <= RunningCommand::Clock::now()) {
        CommandLook look = second_.look();
        if (look.result) {
            // A half that was started has run; a failure would leave no text to join.
            secondResult_ = look.result->has_value() ? **look.result : CommandEnd{};
        }
    }
    if (!firstResult_) {
        return handleFirst(file, context, first_.look());
    }
    return join(file, context);
}

StageResult PauseSearchStage::handleFirst(JobFile& file, JobContext& context,
                                          const CommandLook& look) {
    if (!look.output.empty()) {
        if (const auto shown = file.progressReader.read(look.output)) {
            context.show(file, shares_->ofSearch(*shown, stretch_));
        }
    }
    if (auto waiting = notEndedYet(look, first_)) {
        if (auto* goes = std::get_if<StageGoes>(&*waiting); goes && second_.running()) {
            goes->nextLook = std::min(goes->nextLook, second_.nextLook());
        }
        return std::move(*waiting);
    }
    firstResult_ = **look.result;
    return join(file, context);
}

// The halves are joined here, whichever of them ended first: while the second half still
// runs, the file is looked at again when its look is due, and nothing waits in between.
StageResult PauseSearchStage::join(JobFile& file, JobContext& context) {
    if (second_.running()) {
        return StageGoes{second_.nextLook()};
    }
    const CommandEnd& first = *firstResult_;
    const std::int64_t duration = file.durationReader.milliseconds().value_or(0);
    std::optional<std::vector<Pause>> pauses;
    if (secondHalfStart_ > 0) {
        const CommandEnd second = secondResult_.value_or(CommandEnd{});
        if (first.exitStatus == 0 && second.exitStatus == 0) {
            pauses =
                pausesIn(joinedSearch(readPauseSearch(first.output, secondHalfStart_),
                                      readPauseSearch(second.output, duration - secondHalfStart_),
                                      secondHalfStart_, duration));
        }
    } else if (first.exitStatus == 0) {
        pauses = pausesIn(readPauseSearch(first.output, duration));
    }
    if (pauses) {
        plan_ =
            planPiecesInPauses(duration, file.pieceLength.seconds(), *pauses,
                               settings::usablePauseWindow(context.options().pauseWindowSeconds));
    } else {
        file.note = file.note.empty() ? kNoPauseSearchNote : file.note + " " + kNoPauseSearchNote;
    }
    return ToPieces{std::move(plan_), true, std::move(pauses)};
}

StopLook PauseSearchStage::letEnd() {
    const StopLook firstHalf = first_.letEnd();
    const StopLook secondHalf = second_.letEnd();
    return {firstHalf.over && secondHalf.over,
            firstHalf.lookAgainAtOnce || secondHalf.lookAgainAtOnce};
}

} // namespace sonvark::engine
