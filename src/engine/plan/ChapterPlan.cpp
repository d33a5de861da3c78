#include "engine/plan/ChapterPlan.h"

namespace sonvark::engine {

ChapterPieces planChapterPieces(const std::vector<Chapter>& chapters,
                                std::int32_t chaptersPerPiece) {
    if (chapters.empty() || chaptersPerPiece < 1) {
        return {{PieceSpan{}}, false};
    }
    const size_t step = static_cast<size_t>(chaptersPerPiece);
    const size_t count = (chapters.size() + step - 1) / step;
    ChapterPieces pieces{{}, true};
    pieces.spans.reserve(count);
    for (size_t piece = 0; piece < count; ++piece) {
        const Chapter& first = chapters[piece * step];
        PieceSpan span{first.startMilliseconds, std::nullopt};
        if (piece + 1 < count) {
            span.lengthMilliseconds =
                chapters[(piece + 1) * step].startMilliseconds - first.startMilliseconds;
        }
        if (count > 1 && !first.title.empty()) {
            span.tags = PieceTags{
                first.title, std::to_string(piece + 1) + "/" + std::to_string(count), first.artist};
        }
        pieces.spans.push_back(std::move(span));
    }
    return pieces;
}

} // namespace sonvark::engine
