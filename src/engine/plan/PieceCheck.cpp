/*
 * Snapshots the folder's matching piece files when the check is made, then compares a later
 * snapshot against it to find the pieces written since. The constructor fills before_ through
 * pieces(), so it must run before the conversion starts. writtenPieces lists each matching file
 * that is absent from before_ or whose time, size or identity differs. Names are matched by
 * isPieceName, for numbered or whole-file naming.
 */
#include "engine/plan/PieceCheck.h"

#include "platform/StdPath.h"

#include <system_error>

namespace sonvark::engine {

namespace {
constexpr size_t kNumberDigits = 5;
} // namespace

PieceCheck::PieceCheck(std::string folder, std::string baseName, std::string extension,
                       PieceNaming naming)
    : folder_(std::move(folder)), baseName_(std::move(baseName)), extension_(std::move(extension)),
      naming_(naming), before_(pieces()) {}

bool isPieceName(const std::string& name, const std::string& baseName, const std::string& extension,
                 PieceNaming naming) {
    if (naming == PieceNaming::wholeFile) {
        return name.size() == baseName.size() + 1 + extension.size() &&
               name.starts_with(baseName) && name.substr(baseName.size()) == "." + extension;
    }
    // A numbered name must match exactly in length: base "Song" with "mp3" needs 4+5+1+3 = 13
    // bytes, as in Song00042.mp3.
    if (name.size() != baseName.size() + kNumberDigits + 1 + extension.size() ||
        !name.starts_with(baseName)) {
        return false;
    }
    for (size_t i = 0; i < kNumberDigits; ++i) {
        const char c = name[baseName.size() + i];
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return name.substr(baseName.size() + kNumberDigits) == "." + extension;
}

std::map<std::string, PieceCheck::Stamp> PieceCheck::pieces() const {
    namespace fs = std::filesystem;
    std::map<std::string, Stamp> found;
    std::error_code error;
    // An unreadable folder yields an empty map, so writtenPieces then reports nothing.
    fs::directory_iterator entries(platform::stdPath(folder_), error);
    if (error) {
        return found;
    }
    for (const fs::directory_entry& entry : entries) {
        const std::string name = platform::fromStdPath(entry.path().filename());
        if (!isPieceName(name, baseName_, extension_, naming_) || !entry.is_regular_file(error)) {
            continue;
        }
        Stamp stamp;
        stamp.modified = entry.last_write_time(error);
        if (error) {
            continue;
        }
        stamp.size = entry.file_size(error);
        if (error) {
            continue;
        }
        // Identity stays empty when it cannot be read, and two such stamps then compare by time
        // and size alone.
        if (const auto identity = platform::fileIdentity(platform::joinPath(folder_, name))) {
            stamp.identity = *identity;
        }
        found.emplace(name, stamp);
    }
    return found;
}

std::vector<std::string> PieceCheck::writtenPieces() const {
    std::vector<std::string> written;
    // A folder that already ends in "/" gets no second separator.
    const std::string separator = folder_.ends_with('/') ? "" : "/";
    for (const auto& [name, stamp] : pieces()) {
        const auto earlier = before_.find(name);
        // Only the current listing is walked, so pieces that vanished since the check are never
        // reported.
        if (earlier == before_.end() || !(earlier->second == stamp)) {
            written.push_back(folder_ + separator + name);
        }
    }
    return written;
}

} // namespace sonvark::engine
