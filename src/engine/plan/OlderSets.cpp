/*
 * Tells, before a run starts, which inputs already have pieces in the output folder.
 * expectedPieces turns the user's choices into the folder, extension and naming that a run would
 * use. inputsWithOlderSets lists that folder once and, for each input, asks holdsPieces whether
 * any entry matches the base name the run would give that input.
 */
#include "engine/plan/OlderSets.h"

#include "base/GetFile.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/plan/PieceCheck.h"
#include "engine/plan/PieceNames.h"
#include "settings/TypedChoices.h"

#include <algorithm>
#include <cctype>

namespace sonvark::engine {

namespace {

// The input's own extension in lower case, as pieces that keep its audio mostly carry it.
std::string ownExtension(const std::string& input) {
    const std::string name = getFileName(input);
    const auto dot = name.find_last_of('.');
    // A name without a dot gives an empty extension; lower-casing makes "Song.MP3" be looked for
    // as "mp3".
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

} // namespace

bool holdsPieces(const std::vector<platform::FolderEntry>& entries, const std::string& baseName,
                 const std::string& extension, PieceNaming naming) {
    return std::any_of(entries.begin(), entries.end(), [&](const platform::FolderEntry& entry) {
        return isPieceName(entry.name, baseName, extension, naming);
    });
}

ExpectedPieces expectedPieces(const settings::ConversionChoices& choices) {
    const settings::TypedChoices typed = settings::typedChoices(choices);
    // The piece length comes from the split text and its unit; a length meaning the whole file
    // selects whole-file naming, and any other length selects numbered naming.
    const PieceLength length =
        PieceLength().next(choices.splitText, settings::unitAt(choices.unitIndex));
    return {choices.outputFolder,
            typed.format == settings::Format::original ? std::string()
                                                       : pieceExtension(typed.format),
            length.wholeFile() ? PieceNaming::wholeFile : PieceNaming::numbered};
}

std::vector<std::string> inputsWithOlderSets(const std::vector<std::string>& inputs,
                                             const ExpectedPieces& expected) {
    std::vector<std::string> found;
    const auto listing = platform::listFolder(expected.folder);
    // An empty folder, or one the listing gives no entries for, means no input has older pieces,
    // so no input is checked.
    if (listing.entries.empty()) {
        return found;
    }
    for (const std::string& input : inputs) {
        const std::string extension =
            expected.extension.empty() ? ownExtension(input) : expected.extension;
        // The base name is shortened for the extension by fittingBaseName, so it matches the name
        // a run would choose first.
        const std::string baseName = fittingBaseName(getBaseName(input), extension);
        if (holdsPieces(listing.entries, baseName, extension, expected.naming)) {
            found.push_back(input);
        }
    }
    return found;
}

} // namespace sonvark::engine
