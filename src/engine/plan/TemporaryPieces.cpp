#include "engine/plan/TemporaryPieces.h"

#include "engine/plan/PieceCheck.h"
#include "platform/FileSystem.h"
#include "platform/HiddenFolder.h"
#include "platform/MoveIntoPlace.h"
#include "platform/ProcessList.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace sonvark::engine {

namespace {

constexpr std::string_view kTemporaryStart = ".sonvark-";

// The digits of a piece's number, as isPieceName reads them.
constexpr std::size_t kPieceNumberDigits = 5;

// How many names a file's sub-folder tries when earlier ones exist (left by a crashed process
// that had the same id) before its temporaries go into the folder itself.
constexpr int kSubFolderTries = 16;

// A prefix split at its last "/": the sub-folder of the output folder (empty when the
// temporaries lie in the folder itself) and the name prefix within it.
struct PrefixParts {
    std::string subFolder;
    std::string namePrefix;
};

PrefixParts partsOf(const std::string& prefix) {
    const auto slash = prefix.find_last_of('/');
    if (slash == std::string::npos) {
        return {{}, prefix};
    }
    return {prefix.substr(0, slash), prefix.substr(slash + 1)};
}

// The folder that holds the temporaries of the prefix.
std::string temporaryFolderOf(const std::string& folder, const PrefixParts& parts) {
    return parts.subFolder.empty() ? folder : platform::joinPath(folder, parts.subFolder);
}

// The process id in a temporary name, or nothing for a name of another pattern.
std::optional<long long> writerOf(const std::string& name) {
    if (!name.starts_with(kTemporaryStart)) {
        return std::nullopt;
    }
    const char* begin = name.data() + kTemporaryStart.size();
    const char* end = name.data() + name.size();
    long long id = 0;
    const auto [stop, error] = std::from_chars(begin, end, id);
    if (error != std::errc{} || stop == begin || stop == end || *stop != '-' || id <= 0) {
        return std::nullopt;
    }
    return id;
}

// Removes an abandoned sub-folder of temporaries: the files in it, then the folder once empty.
void removeAbandonedSubFolder(const std::string& path) {
    const platform::FolderListing listing = platform::listFolder(path);
    for (const platform::FolderEntry& entry : listing.entries) {
        if (entry.kind == platform::EntryKind::File) {
            (void)platform::deleteFile(platform::joinPath(path, entry.name));
        }
    }
    (void)platform::removeEmptyFolder(path);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

std::string temporaryPiecePrefix() {
    return std::string(kTemporaryStart) +
           std::to_string(static_cast<long long>(platform::currentProcessId())) + "-";
}

std::string prepareTemporaryPieces(const std::string& folder) {
    const std::string prefix = temporaryPiecePrefix();
    if (platform::leadingDotHidesNames()) {
        return prefix;
    }
    // Each file has a sub-folder of its own, so that one file's end, which removes its empty
    // sub-folder, never takes away the place where another file's converter is about to write.
    static std::atomic<unsigned> filesSoFar{0};
    for (int attempt = 0; attempt < kSubFolderTries; ++attempt) {
        const std::string subFolder = prefix + std::to_string(++filesSoFar);
        if (platform::createHiddenFolder(platform::joinPath(folder, subFolder))) {
            return subFolder + "/";
        }
        if (!platform::pathExists(platform::joinPath(folder, subFolder))) {
            break;
        }
    }
    return prefix;
}

std::string temporaryPiecePath(const std::string& finalPath, const std::string& prefix) {
    if (prefix.empty()) {
        return finalPath;
    }
    const std::string folder = folderOf(finalPath);
    return folder + prefix + finalPath.substr(folder.size());
}

platform::Done placePiece(const std::string& temporaryPath, const std::string& finalPath) {
    // Only this process writes its temporaries, so a temporary missing now stays missing.
    if (temporaryPath == finalPath || !platform::pathExists(temporaryPath)) {
        return {};
    }
    return platform::moveIntoPlace(temporaryPath, finalPath);
}

std::vector<std::string> temporaryPieceNames(const std::string& folder, const std::string& prefix,
                                             const std::string& baseName,
                                             const std::string& extension) {
    std::vector<std::string> names;
    const PrefixParts parts = partsOf(prefix);
    const platform::FolderListing listing = platform::listFolder(temporaryFolderOf(folder, parts));
    for (const platform::FolderEntry& entry : listing.entries) {
        if (entry.kind != platform::EntryKind::Folder && entry.name.starts_with(parts.namePrefix) &&
            isPieceName(entry.name.substr(parts.namePrefix.size()), baseName, extension)) {
            names.push_back(entry.name.substr(parts.namePrefix.size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<std::size_t>
placeTemporaryPieces(const std::string& folder, const std::string& prefix,
                     const std::string& baseName, const std::string& extension, bool dropLast,
                     const std::function<void(const std::string&, std::size_t)>& beforePlacing) {
    if (prefix.empty()) {
        return std::nullopt;
    }
    std::vector<std::string> names = temporaryPieceNames(folder, prefix, baseName, extension);
    std::optional<std::size_t> dropped;
    if (dropLast && !names.empty()) {
        const std::string last = names.back();
        names.pop_back();
        (void)platform::deleteFile(platform::joinPath(folder, prefix + last));
        dropped = std::stoul(last.substr(baseName.size(), kPieceNumberDigits));
    }
    for (std::size_t index = 0; index < names.size(); ++index) {
        const std::string& name = names[index];
        const std::string temporary = platform::joinPath(folder, prefix + name);
        if (beforePlacing) {
            beforePlacing(temporary, index);
        }
        (void)placePiece(temporary, platform::joinPath(folder, name));
    }
    return dropped;
}

void removeTemporaryPieces(const std::string& folder, const std::string& prefix,
                           const std::string& baseName, const std::string& extension) {
    if (prefix.empty()) {
        return;
    }
    for (const std::string& name : temporaryPieceNames(folder, prefix, baseName, extension)) {
        (void)platform::deleteFile(platform::joinPath(folder, prefix + name));
    }
    if (const PrefixParts parts = partsOf(prefix); !parts.subFolder.empty()) {
        (void)platform::removeEmptyFolder(platform::joinPath(folder, parts.subFolder));
    }
}

void removeOlderPieces(const std::string& folder, const std::string& baseName,
                       const std::string& extension, const std::vector<std::string>& kept,
                       PieceNaming naming) {
    const platform::FolderListing listing = platform::listFolder(folder);
    for (const platform::FolderEntry& entry : listing.entries) {
        if (entry.kind == platform::EntryKind::Folder ||
            !isPieceName(entry.name, baseName, extension, naming) ||
            std::any_of(kept.begin(), kept.end(), [&](const std::string& path) {
                return path.size() > entry.name.size() && path.ends_with("/" + entry.name);
            })) {
            continue;
        }
        (void)platform::deleteFile(platform::joinPath(folder, entry.name));
    }
}

void removeAbandonedTemporaries(const std::string& folder) {
    const long long self = static_cast<long long>(platform::currentProcessId());
    const platform::FolderListing listing = platform::listFolder(folder);
    for (const platform::FolderEntry& entry : listing.entries) {
        const auto writer = writerOf(entry.name);
        // Sub-folders of temporaries are made only where a leading dot hides nothing.
        const bool subFolder =
            entry.kind == platform::EntryKind::Folder && !platform::leadingDotHidesNames();
        if (!writer || *writer == self || (entry.kind != platform::EntryKind::File && !subFolder)) {
            continue;
        }
        // A live process of that id may be the writer itself; its files are left to it.
        if (platform::processImageName(
                static_cast<decltype(platform::currentProcessId())>(*writer))) {
            continue;
        }
        if (subFolder) {
            removeAbandonedSubFolder(platform::joinPath(folder, entry.name));
        } else {
            (void)platform::deleteFile(platform::joinPath(folder, entry.name));
        }
    }
}

} // namespace sonvark::engine
