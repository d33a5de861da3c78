#pragma once

#include "engine/ffmpeg/MediaChapter.h"
#include "engine/ffmpeg/PieceSpan.h"
#include "engine/plan/CueSheet.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// Where a chapter begins and what it is called, from the file's own chapter list or from a CUE
// sheet's tracks (whose PERFORMER is the artist).
struct Chapter {
    std::int64_t startMilliseconds = 0;
    std::string title;
    std::string artist;

    bool operator==(const Chapter&) const = default;
};

[[nodiscard]] std::vector<Chapter> chaptersOf(const std::vector<MediaChapter>& chapters);
[[nodiscard]] std::vector<Chapter> chaptersOf(const std::vector<CueTrack>& tracks);

// One piece of a file cut at its chapters, with the title and artist its tags get.
struct ChapterPiece {
    PieceSpan span;
    std::string title;
    std::string artist;

    bool operator==(const ChapterPiece&) const = default;
};

// Cuts a file at every `everyChapters`-th chapter: 1 gives a piece per chapter, 3 gives chapters
// 1-3 as the first piece, 4-6 as the next, and so on. Each piece runs from its first chapter's
// start to the next piece's and takes its first chapter's title and artist; the first piece
// starts at the file's start, so that nothing before the first chapter is lost, and the last
// runs to the end of the file. Chapters are taken in the order of their starts; one that starts
// where another does, or at or after the end of a file of known duration, adds no cut. Nothing
// comes back for a file without chapters or a count below one: the caller converts the file
// whole.
[[nodiscard]] std::vector<ChapterPiece>
planChapterPieces(std::vector<Chapter> chapters, std::optional<std::int64_t> durationMilliseconds,
                  int everyChapters);

} // namespace sonvark::engine
