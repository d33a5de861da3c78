#pragma once

#include "engine/ffmpeg/MediaChapter.h"
#include "engine/ffmpeg/PieceSpan.h"
#include "engine/plan/CueSheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// One chapter of a file, as the file's own chapter list or a CUE sheet beside it gives it.
struct Chapter {
    std::int64_t startMilliseconds = 0;
    // Where the chapter ends; none runs to the next chapter, or to the end of the file.
    std::optional<std::int64_t> endMilliseconds = {};
    std::string title = {};
    std::string artist = {};

    bool operator==(const Chapter&) const = default;
};

// The chapters of the file's own list, and those of a CUE sheet's tracks (whose PERFORMER is
// the artist; a track ends where the next begins).
[[nodiscard]] std::vector<Chapter> chaptersOf(const std::vector<MediaChapter>& chapters);
[[nodiscard]] std::vector<Chapter> chaptersOf(const std::vector<CueTrack>& tracks);

// The pieces of a file cut at its chapters.
struct ChapterPieces {
    std::vector<PieceSpan> spans;
    // Whether the file had chapters; without them it is one piece, the whole file.
    bool found = false;
};

// Where a file is cut when each piece holds `chaptersPerPiece` chapters (the last piece the
// rest): each piece starts where its first chapter starts and runs to the next piece's start,
// the last one to the end of the file. Each piece carries its first chapter's title and artist
// and the track "n/N" among the pieces; a piece whose chapter has no title gets none, and so
// does a file of one piece, which keeps the source's own title and track. Without
// chapters, or with fewer than one chapter a piece, the file is one piece, the whole file.
//
// Chapters are taken in the order of their starts, whatever order the list gives them in. The
// first piece starts at the file's start, so that audio before the first chapter is not lost;
// a chapter that starts where another does, or at or after the end of a file of known duration,
// adds no cut.
[[nodiscard]] ChapterPieces planChapterPieces(std::vector<Chapter> chapters,
                                              std::optional<std::int64_t> durationMilliseconds,
                                              std::int32_t chaptersPerPiece);

} // namespace sonvark::engine
