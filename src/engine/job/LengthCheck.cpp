#include "engine/job/LengthCheck.h"

#include "engine/plan/PauseCuts.h"
#include "engine/plan/PiecePlan.h"

#include <algorithm>
#include <cstddef>

namespace sonvark::engine {

namespace {

// A rest shorter than this after the last full piece joins that piece, as the plan has it.
constexpr std::int64_t kShortestPieceMilliseconds = 1000;

// Less of the input's audio than this in a last piece cut as the converter went is none: about
// two frames of MP3 or AAC, and far less than anything a listener would miss.
constexpr std::int64_t kLeastAudioMilliseconds = 50;

// The pauses from `startMilliseconds` on, in times counted from there; a pause that began before
// it begins at it.
std::vector<Pause> pausesFrom(const std::vector<Pause>& pauses, std::int64_t startMilliseconds) {
    std::vector<Pause> later;
    for (const Pause& pause : pauses) {
        if (pause.endMilliseconds > startMilliseconds) {
            later.push_back(
                {std::max(pause.startMilliseconds, startMilliseconds) - startMilliseconds,
                 pause.endMilliseconds - startMilliseconds});
        }
    }
    return later;
}

} // namespace

std::optional<LengthReplan> replanToRealEnd(const std::vector<PieceSpan>& plan, std::size_t written,
                                            std::int64_t realEndMilliseconds,
                                            std::int32_t pieceSeconds,
                                            const std::vector<Pause>* pauses,
                                            std::int32_t windowSeconds) {
    written = std::min(written, plan.size());
    std::size_t withAudio = 0;
    while (withAudio < written && plan[withAudio].startMilliseconds < realEndMilliseconds) {
        ++withAudio;
    }
    if (withAudio == 0 || pieceSeconds < 1) {
        return std::nullopt;
    }
    // The last piece that holds audio, or the one before it when that rest is too short to be
    // a piece of its own.
    std::size_t from = withAudio - 1;
    if (from > 0 &&
        realEndMilliseconds - plan[from].startMilliseconds < kShortestPieceMilliseconds) {
        --from;
    }
    const std::int64_t fromStart = plan[from].startMilliseconds;
    std::vector<PieceSpan> tail =
        pauses ? planPiecesInPauses(realEndMilliseconds - fromStart, pieceSeconds,
                                    pausesFrom(*pauses, fromStart), windowSeconds)
               : planPieces(realEndMilliseconds - fromStart, pieceSeconds);
    LengthReplan replan{{plan.begin(), plan.begin() + static_cast<std::ptrdiff_t>(from)}, from};
    for (PieceSpan& piece : tail) {
        piece.startMilliseconds += fromStart;
        replan.plan.push_back(piece);
    }
    // The piece at `from` stays as written when it is the new plan's last one and what was
    // written of it already runs to the real end: it was open to the input's end, or the audio
    // ended within its length.
    const PieceSpan& old = plan[from];
    const bool reachesEnd =
        !old.lengthMilliseconds || fromStart + *old.lengthMilliseconds >= realEndMilliseconds;
    if (tail.size() == 1 && reachesEnd) {
        replan.firstWritten = replan.plan.size();
        if (replan.plan.size() == written && written == plan.size()) {
            return std::nullopt;
        }
    }
    return replan;
}

std::optional<LengthReplan> trimChaptersToRealEnd(const std::vector<PieceSpan>& plan,
                                                  std::size_t written,
                                                  std::int64_t realEndMilliseconds) {
    written = std::min(written, plan.size());
    std::size_t withAudio = 0;
    while (withAudio < written && plan[withAudio].startMilliseconds < realEndMilliseconds) {
        ++withAudio;
    }
    if (withAudio == 0 || withAudio == plan.size()) {
        return std::nullopt;
    }
    LengthReplan replan{{plan.begin(), plan.begin() + static_cast<std::ptrdiff_t>(withAudio)},
                        withAudio};
    replan.plan.back().lengthMilliseconds.reset();
    for (std::size_t index = 0; index < withAudio; ++index) {
        std::optional<PieceTags>& tags = replan.plan[index].tags;
        if (withAudio == 1) {
            tags.reset();
        } else if (tags) {
            tags->track = std::to_string(index + 1) + "/" + std::to_string(withAudio);
        }
    }
    return replan;
}

std::size_t piecesWithAudio(std::size_t written, std::int32_t pieceSeconds,
                            std::int64_t realEndMilliseconds) {
    if (written < 2 || pieceSeconds < 1) {
        return written;
    }
    const std::int64_t lastStart = static_cast<std::int64_t>(written - 1) * pieceSeconds * 1000;
    return realEndMilliseconds - lastStart < kLeastAudioMilliseconds ? written - 1 : written;
}

std::string shortAudioNote(std::int64_t probedMilliseconds, std::int64_t realEndMilliseconds) {
    const std::int64_t missing = probedMilliseconds - realEndMilliseconds;
    if (missing <= 2000 || missing * 20 <= probedMilliseconds) {
        return {};
    }
    const auto seconds = [](std::int64_t milliseconds) {
        return std::to_string((milliseconds + 500) / 1000) + " s";
    };
    return "Its audio ends after " + seconds(realEndMilliseconds) + ", far short of the " +
           seconds(probedMilliseconds) + " its header tells; its pieces follow the audio.";
}

} // namespace sonvark::engine
