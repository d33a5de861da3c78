#include "engine/plan/SetReservation.h"

#include "platform/FileSystem.h"
#include "platform/NewFile.h"
#include "platform/ProcessList.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <system_error>

namespace sonvark::engine {

namespace {

constexpr std::string_view kReservationStart = ".sonvark-set-";

// A process id is written in fewer bytes than this.
constexpr std::size_t kLongestContent = 32;

std::string reservationPath(const std::string& folder, const std::string& baseName,
                            const std::string& extension) {
    return platform::joinPath(folder, std::string(kReservationStart) + baseName + "." + extension);
}

std::string ownContent() {
    return std::to_string(static_cast<long long>(platform::currentProcessId()));
}

// The process that holds the reservation, or nothing while its holder has not written its id
// yet (or the file is gone).
std::optional<long long> holderOf(const std::string& path) {
    const auto content = platform::readFileStart(path, kLongestContent);
    if (!content) {
        return std::nullopt;
    }
    long long id = 0;
    const char* end = content->data() + content->size();
    const auto [stop, error] = std::from_chars(content->data(), end, id);
    if (error != std::errc{} || stop != end || id <= 0) {
        return std::nullopt;
    }
    return id;
}

bool isGone(long long process) {
    return !platform::processImageName(
        static_cast<decltype(platform::currentProcessId())>(process));
}

} // namespace

bool takeSetReservation(const std::string& folder, const std::string& baseName,
                        const std::string& extension) {
    const std::string path = reservationPath(folder, baseName, extension);
    // A second try follows only the removal of an abandoned reservation.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const auto made = platform::createNewFile(path, ownContent());
        if (!made || *made == platform::NewFile::Created) {
            return true;
        }
        const auto holder = holderOf(path);
        if (holder && *holder == static_cast<long long>(platform::currentProcessId())) {
            return true;
        }
        if (!holder || !isGone(*holder)) {
            return false;
        }
        (void)platform::deleteFile(path);
    }
    return false;
}

void dropSetReservation(const std::string& folder, const std::string& baseName,
                        const std::string& extension) {
    const std::string path = reservationPath(folder, baseName, extension);
    if (holderOf(path) == static_cast<long long>(platform::currentProcessId())) {
        (void)platform::deleteFile(path);
    }
}

void removeAbandonedReservations(const std::string& folder) {
    const platform::FolderListing listing = platform::listFolder(folder);
    for (const platform::FolderEntry& entry : listing.entries) {
        if (entry.kind != platform::EntryKind::File || !entry.name.starts_with(kReservationStart)) {
            continue;
        }
        const std::string path = platform::joinPath(folder, entry.name);
        if (const auto holder = holderOf(path); holder && isGone(*holder)) {
            (void)platform::deleteFile(path);
        }
    }
}

} // namespace sonvark::engine
