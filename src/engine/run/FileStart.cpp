/*
 * Prepares each file of the list as a run takes it up: its converter settings from the settings
 * boxes and the run's folders, the reason it cannot start, its piece length, and the removal of a
 * decoded file left in its working slot. The functions keep no state between calls.
 */
#include "engine/run/FileStart.h"

#include "engine/run/OutputFolderCheck.h"
#include "platform/FileSystem.h"
#include "settings/TypedChoices.h"

namespace sonvark::engine {

ConverterSettings fileSettings(const settings::ConversionChoices& choices,
                               const std::string& programFolder, const std::string& stagingFolder,
                               const std::string& input, int workingSlot) {
    // The braces fill the struct's members in declaration order, so this order must follow
    // ConverterSettings; the empty braces leave the sixth member at its default.
    return ConverterSettings{settings::typedChoices(choices),
                             choices.outputFolder,
                             programFolder,
                             stagingFolder,
                             input,
                             {},
                             workingSlot};
}

std::optional<std::string> fileStartRefusal(const std::string& input,
                                            const std::string& outputFolder,
                                            const std::string& stagingFolder) {
    if (const EngineDone folder = prepareOutputFolder(outputFolder, stagingFolder); !folder) {
        return folder.error().text;
    }
    // A missing input is not refused here; only an existing path that is not a regular file is.
    if (platform::pathExists(input) && !platform::isRegularFile(input)) {
        return "Not a regular file.";
    }
    return std::nullopt;
}

PieceLength nextPieceLength(const PieceLength& last, const settings::ConversionChoices& choices) {
    const PieceLength next = last.next(choices.splitText, settings::unitAt(choices.unitIndex));
    return next.usable() ? next : last;
}

void removeStaleDecoded(const std::string& stagingFolder, int workingSlot) {
    const std::string decoded = decodedWavePath(stagingFolder, workingSlot);
    if (platform::isExistingNonFolder(decoded)) {
        // A decoded file that stays is overwritten by the next decode, so its going is not
        // waited for.
        (void)platform::deleteFile(decoded);
    }
}

} // namespace sonvark::engine
