/*
 * Handles the start click. An empty list is refused first, then an unusable piece length, each
 * with its own message. Otherwise the commands are disabled and the start timer is armed.
 */
#include "engine/StartCommand.h"

namespace sonvark::engine {

std::optional<PieceLength> usablePieceLength(const settings::ConversionChoices& choices) {
    // The length is built fresh from the current split text and unit. Only its whole seconds
    // decide whether it is usable.
    const PieceLength length = PieceLength().next(choices.splitText, choices.unitIndex);
    if (length.seconds() < 1) {
        return std::nullopt;
    }
    return length;
}

void showPieceLengthRefusal(Host& host) {
    host.showMessage("The split length must be a whole number of seconds, at least 1.", "Split",
                     MessageIcon::Exclamation);
}

StartResult startCommand(Host& host, RunView& view, const filelist::FileList& files) {
    if (files.empty()) {
        host.showMessage("Please add a file", "Add", MessageIcon::Exclamation);
        return StartResult::EmptyList;
    }
    if (!usablePieceLength(view.currentChoices())) {
        showPieceLengthRefusal(host);
        return StartResult::InvalidPieceLength;
    }
    // The commands are disabled before the timer is armed, so no second click can start another
    // run while the start is pending.
    view.setCommands(Commands::Disabled);
    view.armStart();
    return StartResult::Armed;
}

} // namespace sonvark::engine
