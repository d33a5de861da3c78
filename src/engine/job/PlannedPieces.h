#pragma once

#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/PieceSpan.h"
#include "engine/job/JobFile.h"
#include "settings/OptionValues.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// One piece as the run would write it.
struct PlannedPiece {
    std::string name; // the full path of the piece under its final name
    std::int64_t startMilliseconds = 0;
    std::int64_t lengthMilliseconds = 0;
    std::optional<PieceTags> tags; // nothing: the piece keeps the source's tags
};

// What the run would make of one file: its pieces in order, or none when the file's length is
// not known and the converter would cut it as it goes.
struct PlannedFile {
    std::string input; // the queue path
    std::vector<PlannedPiece> pieces;
    std::string note; // what the run would do otherwise than asked; empty when nothing
    // Whether the file would be kept whole: one output named after the input, without a number.
    bool keptWhole = false;
};

// The title a file's pieces are numbered under in their tags, or nothing when they keep the
// source's tags: numbering is switched off, the format has no place for tags, or the file
// stays one piece (a whole file keeps its own title and track). Only reads the input.
[[nodiscard]] std::optional<std::string>
numberingTitle(const JobFile& file, const settings::OptionValues& options, std::size_t pieceCount);

// The pieces that the plan gives the file, with the names, lengths and tags the run writes.
// The file's pieces have their base name, extension and duration by now.
[[nodiscard]] PlannedFile plannedFile(const JobFile& file, const settings::OptionValues& options,
                                      const std::vector<PieceSpan>& plan);

} // namespace sonvark::engine
