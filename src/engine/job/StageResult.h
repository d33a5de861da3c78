#pragma once

#include "engine/amr/AmrPieceEncoding.h"
#include "engine/ffmpeg/PauseSearch.h"
#include "engine/ffmpeg/PieceSpan.h"
#include "engine/process/ConverterProcess.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sonvark::engine {

// The stage goes on; the file is looked at again at this time.
struct StageGoes {
    std::chrono::steady_clock::time_point nextLook;
};

// The input is decoded into the staging folder, because probing it gave no duration.
struct ToDecode {};

// The file's duration and kind are known: its conversion begins, with a question to the
// converter first when AMR is to be encoded and nobody knows yet who can.
struct ToConversion {};

// The pauses are searched before the pieces are cut at them.
struct ToPauseSearch {
    std::vector<PieceSpan> plan; // the cuts at fixed lengths, kept when no pause is found
};

// The pieces are written: one command per piece of the plan, several pieces per command when
// the input's audio is kept, or one command that cuts as it goes when the plan is empty.
struct ToPieces {
    std::vector<PieceSpan> plan;
    bool searchedPauses = false; // the pause search filled the first share of the bar
    // The pauses the search found, to the real end of the audio; a plan made again from that
    // end cuts in them too.
    std::optional<std::vector<Pause>> pauses = {};
};

// How the converter's part of a file ended.
struct FileOver {
    CommandEnd conversion;
    // The pieces of the plan that the last command was writing, from and how many; nothing
    // when one command cut the whole file as it went. A command that failed left them cut
    // short.
    std::optional<std::pair<std::size_t, std::size_t>> lastCommandPieces;
    // Sonvark's own work on the pieces after the converter's: an AMR piece that could not be
    // made, and the rest were dropped.
    EngineDone afterwards;
};

// Sonvark encodes the converter's WAVE pieces into AMR pieces.
struct ToAmrEncoding {
    std::unique_ptr<AmrPieceEncoding> encoding;
    FileOver conversion;
};

// A run that only plans has the file's plan: nothing is converted.
struct FilePlanned {
    std::vector<PieceSpan> plan;
};

// The file fails before its conversion began, for this reason.
struct FileRefused {
    std::string reason;
    // The file was passed over as the run was asked to (its pieces are there already): told
    // as skipped, never as failed.
    bool skipped = false;
};

// The converter could not be started at all; the run cannot go on.
struct ConverterMissing {
    Failure failure;
};

// What a stage's start or step gave: it goes on, the stage that follows with what it needs,
// or the file's outcome.
using StageResult = std::variant<StageGoes, ToDecode, ToConversion, ToPauseSearch, ToPieces,
                                 ToAmrEncoding, FileOver, FileRefused, ConverterMissing>;

// What a look at a stopping stage gave: whether its converters are all over, and whether the
// run should look again at once.
struct [[nodiscard]] StopLook {
    bool over = true;
    bool lookAgainAtOnce = false;
};

} // namespace sonvark::engine
