/*
 * Checks whether a conversion may start, in two stages: startCommand answers the click on the
 * start image, and checkRunStart runs when the start timer fires, before the run begins. Both rely
 * on usablePieceLength, so a split box that is edited between the click and the timer is judged
 * again. pieceLengthRefusalText picks the message for a refused length, and checkRunStart turns
 * each failure into a RunRefusal whose cause and text the front end reports.
 */
#include "engine/run/StartCommand.h"

#include "base/NumberText.h"
#include "engine/run/OutputFolderCheck.h"
#include "platform/StagingFolder.h"

#include <limits>

namespace sonvark::engine {

std::optional<PieceLength> usablePieceLength(const settings::ConversionChoices& choices) {
    // The length is built from nothing, from the split text in the chosen unit; usable() alone
    // decides whether it is kept.
    const PieceLength length =
        PieceLength().next(choices.splitText, settings::unitAt(choices.unitIndex));
    if (!length.usable()) {
        return std::nullopt;
    }
    return length;
}

std::string pieceLengthRefusalText(const settings::ConversionChoices& choices) {
    // An unparsable text leaves number empty, so it skips the too-long test and gets the closing
    // "at least 1" text.
    const auto number = parseNumber(choices.splitText);
    const settings::Unit unit = settings::unitAt(choices.unitIndex);
    // Chapters get their own text before any seconds arithmetic, since their count is not scaled
    // into seconds.
    if (unit == settings::Unit::chapters) {
        return "The number of chapters a piece holds must be a whole number, at least 1.";
    }
    const auto factor = static_cast<double>(unit);
    // The unit's enum value scales the number, and the product is compared with the 32-bit limit
    // that the message states in seconds; the added 0.5 means a product of 2147483647.4 falls to
    // the general text, while 2147483647.5 or more is called too long.
    if (number && *number * factor >= double(std::numeric_limits<std::int32_t>::max()) + 0.5) {
        return "The split length is too long: it must be at most " +
               std::to_string(std::numeric_limits<std::int32_t>::max()) + " seconds.";
    }
    return "The split length must be a whole number of seconds, at least 1.";
}

StartResult startCommand(RunView& view, const filelist::FileList& files) {
    // The empty list is tested first, so an empty list with a bad length is reported as EmptyList.
    if (files.empty()) {
        return StartResult::EmptyList;
    }
    if (!usablePieceLength(view.currentChoices())) {
        return StartResult::InvalidPieceLength;
    }
    // The commands are disabled before the timer is armed, so no second click can arm it again
    // while a start is pending.
    view.setCommands(Commands::Disabled);
    view.armStart();
    return StartResult::Armed;
}

platform::Result<PieceLength, RunRefusal> checkRunStart(const settings::ConversionChoices& choices,
                                                        const std::string& stagingFolder) {
    // The checks run in this order so that a refused length makes no output folder and touches no
    // staging folder.
    const std::optional<PieceLength> length = usablePieceLength(choices);
    if (!length) {
        return RunRefusal{RunRefusal::Cause::PieceLength, pieceLengthRefusalText(choices)};
    }
    if (const EngineDone folder = prepareOutputFolder(choices.outputFolder, stagingFolder);
        !folder) {
        return RunRefusal{RunRefusal::Cause::OutputFolder,
                          folder.error().text + " Nothing was converted."};
    }
    if (platform::prepareStagingFolder(stagingFolder) == platform::StagingState::Unsafe) {
        return RunRefusal{RunRefusal::Cause::StagingFolder,
                          "Sonvark's working folder " + stagingFolder +
                              " cannot be used safely: it is a link, or not yours alone. "
                              "Nothing was converted."};
    }
    return *length;
}

} // namespace sonvark::engine
