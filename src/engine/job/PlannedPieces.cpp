/*
 * Turns a file's plan of spans into the pieces a run would write. Each span gets the piece's final
 * path, its start and a length, and, when the format carries tags, tags numbered under the title
 * from numberingTitle. An empty plan gives no pieces, and instead a note that the converter would
 * cut as it goes.
 */
#include "engine/job/PlannedPieces.h"

#include "engine/plan/SourceTitle.h"
#include "settings/TypedChoices.h"

#include <algorithm>

namespace sonvark::engine {

namespace {

constexpr const char* kLengthUnknownNote =
    "Its length is not known, so the converter would cut its pieces as it goes.";

} // namespace

std::optional<std::string>
numberingTitle(const JobFile& file, const settings::OptionValues& options, std::size_t pieceCount) {
    // All three must hold; with a pieceCount of 1 the piece keeps the source's own title and
    // track.
    if (settings::isOn(options.numberPieces) && formatCarriesTags(file.settings) &&
        pieceCount > 1) {
        return sourceTitle(file.input());
    }
    return std::nullopt;
}

PlannedFile plannedFile(const JobFile& file, const settings::OptionValues& options,
                        const std::vector<PieceSpan>& plan) {
    PlannedFile planned{
        file.input(), {}, file.note, file.settings.naming == PieceNaming::wholeFile};
    const std::optional<std::string> title = numberingTitle(file, options, plan.size());
    const bool carriesTags = formatCarriesTags(file.settings);
    // A missing duration counts as 0, and the max below then floors the last piece's length at 0:
    // a last span starting at 60000 gives max(0 - 60000, 0) = 0, while a known duration of 300000
    // gives 240000.
    const std::int64_t duration = file.durationReader.milliseconds().value_or(0);
    const int count = static_cast<int>(plan.size());
    for (int index = 0; index < count; ++index) {
        const PieceSpan& span = plan[static_cast<std::size_t>(index)];
        // The last piece runs to the end of the input.
        const std::int64_t length = span.lengthMilliseconds.value_or(
            std::max<std::int64_t>(duration - span.startMilliseconds, 0));
        // The tags the pieces stage gives the piece, and none where the format has no place.
        std::optional<PieceTags> tags;
        if (carriesTags) {
            tags = pieceTags(plan, static_cast<std::size_t>(index), title);
        }
        planned.pieces.push_back(
            {piecePath(file.settings, index), span.startMilliseconds, length, std::move(tags)});
    }
    if (plan.empty()) {
        // The note is added after any note the file already had, joined by one space.
        planned.note =
            planned.note.empty() ? kLengthUnknownNote : planned.note + " " + kLengthUnknownNote;
    }
    return planned;
}

} // namespace sonvark::engine
