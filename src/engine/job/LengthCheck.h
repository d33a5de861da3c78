#pragma once

#include "engine/ffmpeg/PieceSpan.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// How far the real end of the audio may lie from the probe's duration before the pieces are
// planned again: a few frames of the encoder's delay and padding move no cut.
inline constexpr std::int64_t kLengthToleranceMilliseconds = 250;

// A file's pieces planned again from the real end of its audio, when the probe's duration was
// wrong. The pieces before `firstWritten` stay as they were written; those from there on are
// written again by the new plan, and nothing is written when it equals the plan's size.
// Written pieces of the old plan from the new plan's size on are past the real end and go.
struct LengthReplan {
    std::vector<PieceSpan> plan;
    std::size_t firstWritten = 0;
};

// The plan of pieces of `pieceSeconds` that follows the audio as it really ends, after the
// first `written` pieces of `plan` were written and the audio ended at `realEndMilliseconds`:
// pieces whose span does not change stay, a last piece longer than a piece is cut into further
// pieces, a last piece shorter than a second joins the one before it (so that piece is written
// again, running to the end), and pieces that begin at or past the end go. Nothing when no
// piece changes, or when no written piece holds audio.
[[nodiscard]] std::optional<LengthReplan> replanToRealEnd(const std::vector<PieceSpan>& plan,
                                                          std::size_t written,
                                                          std::int64_t realEndMilliseconds,
                                                          std::int32_t pieceSeconds);

// What the file's line says when its audio ends far short of the duration the probe read (more
// than 5 % and 2 seconds short): the two lengths. Empty otherwise.
[[nodiscard]] std::string shortAudioNote(std::int64_t probedMilliseconds,
                                         std::int64_t realEndMilliseconds);

} // namespace sonvark::engine
