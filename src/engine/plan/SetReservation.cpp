#include "engine/plan/SetReservation.h"

#include "platform/FileSystem.h"
#include "platform/NewFile.h"
#include "platform/ProcessList.h"
#include "platform/StdPath.h"

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace sonvark::engine {

namespace {

constexpr std::string_view kReservationStart = ".sonvark-set-";

// A process id and its start are written in fewer bytes than this.
constexpr std::size_t kLongestContent = 64;

// A reservation is made and written in one step of its process, well within this; one that is
// still empty or unreadable this long after it was last written was left by a crash between
// the two, and its name is free again.
constexpr auto kUnwrittenIsAbandonedAfter = std::chrono::seconds(5);

std::string reservationPath(const std::string& folder, const std::string& baseName,
                            const std::string& extension) {
    return platform::joinPath(folder, std::string(kReservationStart) + baseName + "." + extension);
}

// The process that holds a reservation: its id and, written beside it, when it began, which
// tells it from a later program that was given the same id. Reservations of older versions
// hold the id alone.
struct Holder {
    long long id = 0;
    std::optional<std::uint64_t> start;
};

std::string ownContent() {
    const auto self = platform::currentProcessId();
    std::string content = std::to_string(static_cast<long long>(self));
    if (const auto start = platform::processStartTime(self)) {
        content += " " + std::to_string(*start);
    }
    return content;
}

// The holder written in the reservation, or nothing while its holder has not written it yet
// (or the file is gone, or holds something else).
std::optional<Holder> holderOf(const std::string& path) {
    const auto content = platform::readFileStart(path, kLongestContent);
    if (!content) {
        return std::nullopt;
    }
    Holder holder;
    const char* end = content->data() + content->size();
    auto [stop, error] = std::from_chars(content->data(), end, holder.id);
    if (error != std::errc{} || holder.id <= 0) {
        return std::nullopt;
    }
    if (stop != end) {
        std::uint64_t start = 0;
        if (*stop != ' ') {
            return std::nullopt;
        }
        const auto [startStop, startError] = std::from_chars(stop + 1, end, start);
        if (startError != std::errc{} || startStop != end) {
            return std::nullopt;
        }
        holder.start = start;
    }
    return holder;
}

bool isOwn(const std::optional<Holder>& holder) {
    return holder && holder->id == static_cast<long long>(platform::currentProcessId());
}

// Whether the reservation's process is no longer running: no live process of the user has its
// id, or the one that has it began at another time, so it is another program.
bool isGone(const Holder& holder) {
    const auto process = static_cast<decltype(platform::currentProcessId())>(holder.id);
    if (!platform::processImageName(process)) {
        return true;
    }
    if (!holder.start) {
        return false;
    }
    const auto start = platform::processStartTime(process);
    return start && *start != *holder.start;
}

// Whether an empty or unreadable reservation was last written long enough ago to be a crash's.
bool isLongUnwritten(const std::string& path) {
    std::error_code error;
    const auto written = std::filesystem::last_write_time(platform::stdPath(path), error);
    return !error &&
           std::filesystem::file_time_type::clock::now() - written > kUnwrittenIsAbandonedAfter;
}

// Whether the reservation was left by a process that is gone: see isGone and isLongUnwritten.
bool isAbandoned(const std::string& path) {
    const auto holder = holderOf(path);
    return holder ? isGone(*holder) : isLongUnwritten(path);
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
        if (isOwn(holderOf(path))) {
            return true;
        }
        if (!isAbandoned(path)) {
            return false;
        }
        (void)platform::deleteFile(path);
    }
    return false;
}

void dropSetReservation(const std::string& folder, const std::string& baseName,
                        const std::string& extension) {
    const std::string path = reservationPath(folder, baseName, extension);
    if (isOwn(holderOf(path))) {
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
        if (isAbandoned(path)) {
            (void)platform::deleteFile(path);
        }
    }
}

} // namespace sonvark::engine
