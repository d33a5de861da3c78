#pragma once

#include "engine/ffmpeg/PieceSpan.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sonvark::engine {

// The position of the converter's final progress line, in milliseconds from the start of its
// first output: the line it ends with a new line rather than a carriage return once its outputs
// are complete. Nothing when its last position stands on a line still to be overwritten, or
// when it printed none; only the final line tells how far the input really reached.
[[nodiscard]] std::optional<std::int64_t> finalReportedTime(std::string_view output);

// Where a command that copied the pieces first .. first + count - 1 of the plan ran out of
// input: the first of those pieces that begins at or after the last position the converter
// printed ("time=", counted from the first piece's start), and so received no audio at all.
// That happens when the probe estimated the duration too long. Nothing when every piece was
// reached, or when the text holds no position to judge by.
[[nodiscard]] std::optional<size_t> firstPieceNotReached(std::string_view output,
                                                         const std::vector<PieceSpan>& plan,
                                                         size_t first, size_t count);

} // namespace sonvark::engine
