/*
 * Turns chapter lists, from a file's own chapters or from a CUE sheet's tracks, into piece spans.
 * First the chapters are sorted by start, and those that add no cut are dropped. They are then
 * grouped chaptersPerPiece at a time, and each group becomes one span from its first chapter's
 * start to the next group's start. Without chapters, or with a count under one, the plan is one
 * default span and found stays false.
 */
#include "engine/plan/ChapterPlan.h"

#include <algorithm>

namespace sonvark::engine {

namespace {

// The chapters that cut the file, in the order of their starts; see planChapterPieces.
std::vector<Chapter> cuttingChapters(std::vector<Chapter> chapters,
                                     std::optional<std::int64_t> durationMilliseconds) {
    // The sort is stable, so chapters with equal starts keep their list order, and the first one
    // listed is the one kept below.
    std::stable_sort(chapters.begin(), chapters.end(), [](const Chapter& a, const Chapter& b) {
        return a.startMilliseconds < b.startMilliseconds;
    });
    std::vector<Chapter> cuts;
    for (Chapter& chapter : chapters) {
        // A chapter that begins before the file (a negative start) begins with it.
        chapter.startMilliseconds = std::max<std::int64_t>(chapter.startMilliseconds, 0);
        // The first chapter is always kept, even at or past the end, so a non-empty list never
        // gives an empty cut list. Equal starts sit side by side after the sort, so comparing with
        // the last kept cut is enough to drop them.
        if (!cuts.empty() &&
            ((durationMilliseconds && chapter.startMilliseconds >= *durationMilliseconds) ||
             chapter.startMilliseconds == cuts.back().startMilliseconds)) {
            continue;
        }
        cuts.push_back(std::move(chapter));
    }
    if (!cuts.empty()) {
        // Moving the first cut to 0 makes a first chapter at 5000 also cover the audio from 0 to
        // 5000.
        cuts.front().startMilliseconds = 0;
    }
    return cuts;
}

} // namespace

std::vector<Chapter> chaptersOf(const std::vector<MediaChapter>& chapters) {
    std::vector<Chapter> result;
    result.reserve(chapters.size());
    for (const MediaChapter& chapter : chapters) {
        result.push_back(
            Chapter{chapter.startMilliseconds, chapter.endMilliseconds, chapter.title, {}});
    }
    return result;
}

std::vector<Chapter> chaptersOf(const std::vector<CueTrack>& tracks) {
    std::vector<Chapter> result;
    result.reserve(tracks.size());
    for (const CueTrack& track : tracks) {
        result.push_back(
            Chapter{track.startMilliseconds, std::nullopt, track.title, track.performer});
    }
    return result;
}

ChapterPieces planChapterPieces(std::vector<Chapter> listed,
                                std::optional<std::int64_t> durationMilliseconds,
                                std::int32_t chaptersPerPiece) {
    const std::vector<Chapter> chapters = cuttingChapters(std::move(listed), durationMilliseconds);
    if (chapters.empty() || chaptersPerPiece < 1) {
        return {{PieceSpan{}}, false};
    }
    const size_t step = static_cast<size_t>(chaptersPerPiece);
    // Ceiling division: 7 chapters at 3 a piece give (7 + 2) / 3 = 3 pieces, starting at chapters
    // 0, 3 and 6.
    const size_t count = (chapters.size() + step - 1) / step;
    ChapterPieces pieces{{}, true};
    pieces.spans.reserve(count);
    for (size_t piece = 0; piece < count; ++piece) {
        const Chapter& first = chapters[piece * step];
        PieceSpan span{first.startMilliseconds, std::nullopt};
        // Only the last span is left without a length, so it runs to the end of the file.
        if (piece + 1 < count) {
            span.lengthMilliseconds =
                chapters[(piece + 1) * step].startMilliseconds - first.startMilliseconds;
        }
        // The track is numbered among the pieces, not the chapters: the second of 3 pieces gets
        // "2/3".
        if (count > 1 && !first.title.empty()) {
            span.tags = PieceTags{
                first.title, std::to_string(piece + 1) + "/" + std::to_string(count), first.artist};
        }
        pieces.spans.push_back(std::move(span));
    }
    return pieces;
}

} // namespace sonvark::engine
