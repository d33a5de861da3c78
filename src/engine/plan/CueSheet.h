#pragma once

#include "platform/Result.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sonvark::engine {

// One track of a CUE sheet: where its INDEX 01 lies in its file (the sheet counts in frames of
// 1/75 s; here rounded to whole milliseconds), its TITLE and its PERFORMER, the sheet's own
// PERFORMER when the track names none. INDEX 00 (the pause before a track on the disc) is not a
// cut: the pause stays at the end of the track before, as players of a sheet play it.
struct CueTrack {
    int number = 0;
    std::int64_t startMilliseconds = 0;
    std::string title;
    std::string performer;

    bool operator==(const CueTrack&) const = default;
};

// The tracks of one FILE block, in the order of the sheet. `name` is the file the block names,
// as the sheet writes it.
struct CueFile {
    std::string name;
    std::vector<CueTrack> tracks;

    bool operator==(const CueFile&) const = default;
};

struct CueSheet {
    std::string title;
    std::string performer;
    std::vector<CueFile> files;

    bool operator==(const CueSheet&) const = default;
};

// Why a sheet could not be read. Each names the line (counted from 1) where the reading stopped
// and the text it stopped at, so that the user can mend the sheet.
enum class CueProblem {
    CannotRead,     // the file could not be read; the text is the system's reason
    TooLarge,       // larger than any real sheet; not read at all
    UnclosedQuote,  // a quoted value without its closing quote
    MissingValue,   // FILE, TRACK, INDEX, TITLE or PERFORMER without what must follow
    BadTrackNumber, // TRACK with a number outside 1..99
    BadIndex,       // INDEX with a number outside 0..99
    BadTime,        // an INDEX time that is not minutes:seconds:frames (seconds < 60, frames < 75)
    TrackOutsideFile,  // TRACK before any FILE
    IndexOutsideTrack, // INDEX before any TRACK
    NoStart,           // a track without INDEX 01
    OutOfOrder,        // a track that starts before the track ahead of it in the same file
};

struct CueError {
    CueProblem problem = CueProblem::MissingValue;
    int line = 0;
    std::string text;

    bool operator==(const CueError&) const = default;
};

// The user's words for the reason, such as "line 7: the time "3:2" is not minutes:seconds:frames".
[[nodiscard]] std::string cueErrorText(const CueError& error);

// The largest sheet that is read; a sheet of 99 tracks with long titles is a few kilobytes.
constexpr std::size_t kMostCueSheetBytes = 256 * 1024;

// Reads a sheet's text: a UTF-8 byte order mark is skipped, lines may end in CRLF, values may be
// quoted, and text that is not UTF-8 is taken as Latin-1 (what older rippers wrote). Commands
// that do not bear on the cuts (REM, CATALOG, FLAGS, PREGAP, ...) are passed over.
[[nodiscard]] platform::Result<CueSheet, CueError> readCueSheet(std::string_view text);

// Whether the FILE block names the file, by its name without the folder (a sheet written on
// Windows may give "C:\rips\Album.wav").
[[nodiscard]] bool cueFileNames(const CueFile& file, std::string_view fileName);

} // namespace sonvark::engine

namespace sonvark::engine {

// How a sheet was found for an input: by its name (the input's base name, or its whole name,
// with ".cue"), or only by a FILE line inside it that names the input.
enum class CueSheetPlace { NamedAfterInput, NamesInput };

// The tracks of the sheet that belong to the input: those of the FILE block that names it; for
// a sheet named after the input with a single FILE block, that block's tracks whatever it names
// (a rip's sheet often still names the WAVE file it was made from). Empty when no block fits.
[[nodiscard]] std::vector<CueTrack> cueTracksOf(const CueSheet& sheet, std::string_view fileName,
                                                CueSheetPlace place);

} // namespace sonvark::engine
