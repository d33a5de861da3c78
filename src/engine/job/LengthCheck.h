#pragma once

#include "engine/ffmpeg/PauseSearch.h"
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
// again, running to the end), and pieces that begin at or past the end go. With the pauses a
// search found (to the real end, in the input's times), the new pieces' cuts move back into
// them as the first plan's did, within the window of `windowSeconds`. Nothing when no piece
// changes, or when no written piece holds audio.
[[nodiscard]] std::optional<LengthReplan>
replanToRealEnd(const std::vector<PieceSpan>& plan, std::size_t written,
                std::int64_t realEndMilliseconds, std::int32_t pieceSeconds,
                const std::vector<Pause>* pauses = nullptr, std::int32_t windowSeconds = 0);

// The pieces of a chapter plan that hold audio, after the first `written` pieces of `plan` were
// written and the audio ended at `realEndMilliseconds`: the chapters are where the file says,
// so no cut moves; pieces that begin at or past the end go, the one the end cuts short stays as
// it was written and becomes the open last piece, and every kept piece's track tells the new
// count (a file left with one piece keeps the source's own tags, as a plan of one piece does).
// Nothing is written again. Nothing when every piece holds audio, or when no written one does.
[[nodiscard]] std::optional<LengthReplan> trimChaptersToRealEnd(const std::vector<PieceSpan>& plan,
                                                                std::size_t written,
                                                                std::int64_t realEndMilliseconds);

// How many of the `written` pieces of `pieceSeconds` that the converter cut as it went, without
// a plan, hold audio when the audio ended at `realEndMilliseconds`: all of them, or all but a
// last one that begins less than a frame or two before the end. The converter may close the
// file with such a piece, which holds only the encoder's padding and which no player can read.
// A first piece always counts.
[[nodiscard]] std::size_t piecesWithAudio(std::size_t written, std::int32_t pieceSeconds,
                                          std::int64_t realEndMilliseconds);

// What the file's line says when its audio ends far short of the duration the probe read (more
// than 5 % and 2 seconds short): the two lengths. Empty otherwise.
[[nodiscard]] std::string shortAudioNote(std::int64_t probedMilliseconds,
                                         std::int64_t realEndMilliseconds);

} // namespace sonvark::engine
