#include "engine/run/StartCommand.h"

#include "base/NumberText.h"

#include <limits>

namespace sonvark::engine {

std::optional<PieceLength> usablePieceLength(const settings::ConversionChoices& choices) {
    const PieceLength length =
        PieceLength().next(choices.splitText, settings::unitAt(choices.unitIndex));
    if (!length.usable()) {
        return std::nullopt;
    }
    return length;
}

std::string pieceLengthRefusalText(const settings::ConversionChoices& choices) {
    const auto number = parseNumber(choices.splitText);
    const settings::Unit unit = settings::unitAt(choices.unitIndex);
    if (unit == settings::Unit::chapters) {
        return "The number of chapters a piece holds must be a whole number, at least 1.";
    }
    const auto factor = static_cast<double>(unit);
    if (number && *number * factor >= double(std::numeric_limits<std::int32_t>::max()) + 0.5) {
        return "The split length is too long: it must be at most " +
               std::to_string(std::numeric_limits<std::int32_t>::max()) + " seconds.";
    }
    return "The split length must be a whole number of seconds, at least 1.";
}

StartResult startCommand(RunView& view, const filelist::FileList& files) {
    if (files.empty()) {
        return StartResult::EmptyList;
    }
    if (!usablePieceLength(view.currentChoices())) {
        return StartResult::InvalidPieceLength;
    }
    view.setCommands(Commands::Disabled);
    view.armStart();
    return StartResult::Armed;
}

} // namespace sonvark::engine
