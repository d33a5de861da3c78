#include "engine/plan/PieceNames.h"

#include "engine/plan/PieceCheck.h"

namespace sonvark::engine {

namespace {
// A run with more files of one base name than this in one folder is beyond any real use; the
// last candidate is then taken rather than looping on.
constexpr int kMostCandidates = 100000;
} // namespace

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
                        const std::string& extension) const {
    if (const auto pattern = patternOf(folder, baseName, extension);
        pattern && reserved_.contains(*pattern)) {
        return false;
    }
    for (const platform::FolderEntry& entry : entries) {
        if (!isPieceName(entry.name, baseName, extension)) {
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
                               const std::string& extension) const {
    if (protected_.empty() && reserved_.empty()) {
        return baseName;
    }
    const platform::FolderListing listing = platform::listFolder(folder);
    std::string candidate = baseName;
    for (int number = 2; number <= kMostCandidates; ++number) {
        if (isFree(listing.entries, folder, candidate, extension)) {
            break;
        }
        candidate = baseName + " (" + std::to_string(number) + ")";
    }
    return candidate;
}

} // namespace sonvark::engine
