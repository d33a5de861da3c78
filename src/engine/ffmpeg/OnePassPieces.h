#pragma once

#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/PieceSpan.h"
#include "engine/process/CommandLine.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// One converter command that writes the pieces first .. first + count - 1 of a plan.
struct PieceGroup {
    CommandLine command;
    size_t first = 0;
    size_t count = 0;
};

// The longest command line Windows starts: 32767 characters with the program's own path.
inline constexpr size_t kLongestCommandLine = 32767;

// The most pieces one command writes. The converter holds every piece's file and encoder open
// from its start to its end, and a C runtime on Windows opens at most 512 files by default.
inline constexpr size_t kMostPiecesPerGroup = 200;

// The converted pieces of a file written by commands that each decode the input once, instead
// of a command per piece that would start the converter and decode a lead-in again every time:
//
//   conv [-ss <opened at>] [-t <span>] -i <input> -filter_complex "[0:a:0][aresample=<rate>,]
//        asetpts=N/SR/TB[,atrim=start=<lead-in>:end=<lead-in + span>,asetpts=PTS-STARTPTS],
//        asplit[all][tap];[all]asegment=timestamps=<t1>|<t2>|...[s0][s1]...;
//        [s0]asetpts=PTS-STARTPTS[p0];..."
//        -map [tap] -c:a pcm_s16le -f null -
//        -map [p0] <format options> [-metadata title=... -metadata track=n/N] <piece 0> ...
//
// Every piece gets a file and a header of its own and starts at zero. The timestamps count the
// decoded samples, so each cut falls on the sample that its time names and the pieces of one
// command joined are the decoded input itself. A chosen sample rate is reached before the cuts,
// so that the resampler runs once over the whole span rather than anew in every piece. The
// first output, which writes nothing, spans all of the command's pieces: the converter's
// "time=" then counts through the whole span from its first piece's start (where the pieces'
// own outputs each count from zero), which both the progress reader (offset: the group's
// first piece's start) and firstPieceNotReached read.
//
// A plan whose command would be longer than `longestCommand` characters, as Windows quotes it,
// or hold more than kMostPiecesPerGroup pieces, is split into groups of whole pieces. A group
// that does not start the file opens the input a second before its first piece, as a piece on
// its own does, and drops that second, since a decoder that starts cold at the cut (MP3's bit
// reservoir) would spoil the first frames; so the input is still decoded about once. A group
// always holds at least one piece. The pieces carry their numbered tags when a title is given.
// Pieces that keep the input's audio are copied (copiedPiecesCommand) and are not built here:
// nothing comes back for them, nor for an empty plan. The groups begin at the piece
// `firstPiece`, so that the pieces of a plan from there on can be written again alone.
[[nodiscard]] std::vector<PieceGroup>
onePassPiecesCommands(const ConverterSettings& settings, const std::vector<PieceSpan>& plan,
                      const std::optional<std::string>& title,
                      size_t longestCommand = kLongestCommandLine, size_t firstPiece = 0);

// How many characters the command takes on a Windows command line at most: every argument
// quoted, each quote and backslash in it escaped, and a space between arguments.
[[nodiscard]] size_t quotedCommandLength(const std::vector<std::string>& arguments);

} // namespace sonvark::engine
