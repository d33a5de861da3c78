#pragma once

#include "engine/ffmpeg/PieceSpan.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace sonvark::engine {

// Where a command that copied the pieces first .. first + count - 1 of the plan ran out of
// input: the first of those pieces that begins at or after the last position the converter
// printed ("time=", counted from the first piece's start), and so received no audio at all.
// That happens when the probe estimated the duration too long. Nothing when every piece was
// reached, or when the text holds no position to judge by.
[[nodiscard]] std::optional<size_t> firstPieceNotReached(std::string_view output,
                                                         const std::vector<PieceSpan>& plan,
                                                         size_t first, size_t count);

} // namespace sonvark::engine
