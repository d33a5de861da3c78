#include "engine/job/PieceSetPlacement.h"

#include "base/GetFile.h"
#include "engine/plan/OlderSets.h"
#include "engine/plan/PieceCheck.h"
#include "engine/plan/SetReservation.h"
#include "engine/plan/TemporaryPieces.h"
#include "platform/FileSystem.h"
#include "settings/OptionValues.h"

#include <algorithm>
#include <vector>

namespace sonvark::engine {

void PieceSetPlacement::clear() {
    names_.clear();
    protectedInputs_.clear();
}

void PieceSetPlacement::protectInput(const std::string& path) {
    if (protectedInputs_.insert(path).second) {
        names_.protectInput(path);
    }
}

std::optional<std::string> PieceSetPlacement::reserve(const std::string& folder,
                                                      const std::string& input,
                                                      const std::string& extension,
                                                      PieceNaming naming, std::int16_t existingSet,
                                                      bool planning) {
    const std::string wanted = getBaseName(input);
    if (!planning) {
        removeAbandonedReservations(folder);
    }
    if (existingSet == settings::kExistingSkip &&
        holdsPieces(platform::listFolder(folder).entries,
                    names_.choose(folder, wanted, extension, naming), extension, naming)) {
        return std::nullopt;
    }
    const bool keep = existingSet == settings::kExistingKeep;
    std::string baseName = names_.chooseWhere(
        folder, wanted, extension,
        [&](const std::string& candidate, const std::vector<platform::FolderEntry>& entries) {
            return !(keep && holdsPieces(entries, candidate, extension, naming)) &&
                   (planning || takeSetReservation(folder, candidate, extension));
        },
        naming);
    names_.reserve(folder, baseName, extension);
    return baseName;
}

void PieceSetPlacement::placeSet(const JobFile& file, const FileVerdict& verdict) {
    removeTemporaries(file);
    names_.protectPieces(verdict.written);
    if (!verdict.outcome) {
        // A piece the failed command was writing is cut short, or empty when the disk was
        // already full; only the counted ones stay.
        for (const std::string& piece : verdict.written) {
            if (std::find(verdict.counted.begin(), verdict.counted.end(), piece) ==
                verdict.counted.end()) {
                (void)platform::deleteFile(piece);
            }
        }
    } else if (file.pieces) {
        // The new set is complete and in place: the older set's pieces beyond it go.
        removeOlderPieces(file.pieceFolder, file.settings.pieceBaseName, file.extension,
                          verdict.written, file.settings.naming);
    }
    // The names stay reserved until the older set is gone, so that no other process writes
    // into them meanwhile.
    release(file);
}

void PieceSetPlacement::dropStopped(const JobFile& file) {
    if (file.pieces) {
        for (const std::string& piece : file.pieces->writtenPieces()) {
            (void)platform::deleteFile(piece);
        }
    }
    removeTemporaries(file);
    release(file);
}

void PieceSetPlacement::release(const JobFile& file) {
    if (file.pieces) {
        names_.release(file.pieceFolder, file.settings.pieceBaseName, file.extension);
        dropSetReservation(file.pieceFolder, file.settings.pieceBaseName, file.extension);
    }
}

// The pieces that a stopped or failed command was writing never took their final names; their
// temporary files go with the file.
void PieceSetPlacement::removeTemporaries(const JobFile& file) {
    if (file.pieces) {
        removeTemporaryPieces(file.pieceFolder, file.settings.temporaryPrefix,
                              file.settings.pieceBaseName, file.extension);
    }
}

} // namespace sonvark::engine
