#include "engine/plan/PieceNames.h"

#include "engine/plan/PieceCheck.h"

namespace sonvark::engine {

namespace {
// A run with more files of one base name than this in one folder is beyond any real use; the
// last candidate is then taken rather than looping on.
constexpr int kMostCandidates = 100000;

// The digits of a piece's number as the converter writes them, and the dot before the
// extension.
constexpr std::size_t kNumberAndDotBytes = 5 + 1;
} // namespace

std::string fittingBaseName(const std::string& baseName, const std::string& extension,
                            const std::string& suffix) {
    const std::size_t added = suffix.size() + kNumberAndDotBytes + extension.size();
    const std::size_t room = kLongestFileNameBytes - kPieceNameRoomBytes;
    if (baseName.size() + added <= room) {
        return baseName + suffix;
    }
    std::size_t length = room > added ? room - added : 0;
    // Never in the middle of a UTF-8 character: back to the byte that starts it.
    while (length > 0 && (static_cast<unsigned char>(baseName[length]) & 0xC0) == 0x80) {
        --length;
    }
    return baseName.substr(0, length) + suffix;
}

void PieceNames::clear() {
    protected_.clear();
    reserved_.clear();
}

std::optional<PieceNames::Pattern> PieceNames::patternOf(const std::string& folder,
                                                         const std::string& baseName,
                                                         const std::string& extension) {
    const auto identity = platform::fileIdentity(folder);
    if (!identity) {
        return std::nullopt;
    }
    return Pattern{*identity, baseName, extension};
}

void PieceNames::reserve(const std::string& folder, const std::string& baseName,
                         const std::string& extension) {
    if (const auto pattern = patternOf(folder, baseName, extension)) {
        reserved_.insert(*pattern);
    }
}

void PieceNames::release(const std::string& folder, const std::string& baseName,
                         const std::string& extension) {
    if (const auto pattern = patternOf(folder, baseName, extension)) {
        reserved_.erase(*pattern);
    }
}

void PieceNames::protectInput(const std::string& path) {
    if (const auto identity = platform::fileIdentity(path)) {
        protected_.insert(*identity);
    }
}

void PieceNames::protectPieces(const std::vector<std::string>& pieces) {
    for (const std::string& piece : pieces) {
        protectInput(piece);
    }
}

bool PieceNames::isFree(const std::vector<platform::FolderEntry>& entries,
                        const std::string& folder, const std::string& baseName,
                        const std::string& extension, PieceNaming naming) const {
    if (const auto pattern = patternOf(folder, baseName, extension);
        pattern && reserved_.contains(*pattern)) {
        return false;
    }
    for (const platform::FolderEntry& entry : entries) {
        if (!isPieceName(entry.name, baseName, extension, naming)) {
            continue;
        }
        // The converter opens a piece's name for writing, which follows a link; so a link to
        // an input is as much the input as the input's own name.
        const auto identity = platform::fileIdentity(platform::joinPath(folder, entry.name));
        if (identity && protected_.contains(*identity)) {
            return false;
        }
    }
    return true;
}

std::string PieceNames::choose(const std::string& folder, const std::string& baseName,
                               const std::string& extension, PieceNaming naming) const {
    return chooseWhere(folder, baseName, extension, {}, naming);
}

std::string PieceNames::chooseWhere(const std::string& folder, const std::string& baseName,
                                    const std::string& extension, const CandidateCheck& alsoFree,
                                    PieceNaming naming) const {
    std::string candidate = fittingBaseName(baseName, extension);
    if (protected_.empty() && reserved_.empty() && !alsoFree) {
        return candidate;
    }
    const platform::FolderListing listing = platform::listFolder(folder);
    for (int number = 2; number <= kMostCandidates; ++number) {
        if (isFree(listing.entries, folder, candidate, extension, naming) &&
            (!alsoFree || alsoFree(candidate, listing.entries))) {
            break;
        }
        candidate = fittingBaseName(baseName, extension, " (" + std::to_string(number) + ")");
    }
    return candidate;
}

} // namespace sonvark::engine
