#include "engine/plan/ChapterPlan.h"

#include <algorithm>

namespace sonvark::engine {

std::vector<Chapter> chaptersOf(const std::vector<MediaChapter>& chapters) {
    std::vector<Chapter> result;
    result.reserve(chapters.size());
    for (const MediaChapter& chapter : chapters) {
        result.push_back(Chapter{chapter.startMilliseconds, chapter.title, {}});
    }
    return result;
}

std::vector<Chapter> chaptersOf(const std::vector<CueTrack>& tracks) {
    std::vector<Chapter> result;
    result.reserve(tracks.size());
    for (const CueTrack& track : tracks) {
        result.push_back(Chapter{track.startMilliseconds, track.title, track.performer});
    }
    return result;
}

std::vector<ChapterPiece> planChapterPieces(std::vector<Chapter> chapters,
                                            std::optional<std::int64_t> durationMilliseconds,
                                            int everyChapters) {
    std::vector<ChapterPiece> pieces;
    if (everyChapters < 1) {
        return pieces;
    }
    std::stable_sort(chapters.begin(), chapters.end(), [](const Chapter& a, const Chapter& b) {
        return a.startMilliseconds < b.startMilliseconds;
    });
    // A chapter that begins before the file (a negative start) begins with it.
    for (Chapter& chapter : chapters) {
        chapter.startMilliseconds = std::max<std::int64_t>(chapter.startMilliseconds, 0);
    }
    std::vector<Chapter> cuts;
    for (Chapter& chapter : chapters) {
        if (durationMilliseconds && !cuts.empty() &&
            chapter.startMilliseconds >= *durationMilliseconds) {
            break;
        }
        if (!cuts.empty() && chapter.startMilliseconds == cuts.back().startMilliseconds) {
            continue;
        }
        cuts.push_back(std::move(chapter));
    }
    const auto every = static_cast<size_t>(everyChapters);
    for (size_t first = 0; first < cuts.size(); first += every) {
        const std::int64_t start = first == 0 ? 0 : cuts[first].startMilliseconds;
        std::optional<std::int64_t> length;
        if (first + every < cuts.size()) {
            length = cuts[first + every].startMilliseconds - start;
        }
        pieces.push_back(ChapterPiece{{start, length}, cuts[first].title, cuts[first].artist});
    }
    return pieces;
}

} // namespace sonvark::engine
