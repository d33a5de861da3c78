#include "platform/FileSystem.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <random>
#include <windows.h>

namespace sonvark::platform {

using win32::systemPath;
using win32::wide;

namespace {

// ERROR_DIRECTORY_NOT_SUPPORTED ("An operation is not supported on a directory"), which the
// compiler's headers lack.
constexpr int kIsAFolder = 336;

// Closes a handle when it goes out of scope.
class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE && handle_ != nullptr; }

private:
    HANDLE handle_;
};

// What the system knows of the file a path names. `follow` decides whether a symbolic link or
// a junction at the path is followed to its target or looked at itself.
struct Facts {
    BY_HANDLE_FILE_INFORMATION info{};
    DWORD type = FILE_TYPE_UNKNOWN;

    bool folder() const { return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }
    bool link() const { return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }
    FileIdentity identity() const {
        return {info.dwVolumeSerialNumber,
                (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow};
    }
};

Result<Facts> factsOf(const std::wstring& path, bool follow) {
    // No access is asked for, only the attributes: that works on files that are open elsewhere
    // and on folders (which need the backup flag to be opened at all).
    const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    Handle file(CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, flags, nullptr));
    if (!file.valid()) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    Facts facts;
    if (!GetFileInformationByHandle(file.get(), &facts.info)) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    facts.type = GetFileType(file.get());
    return facts;
}

Result<Facts> factsOf(const std::string& path, bool follow = true) {
    return factsOf(systemPath(path), follow);
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of("/\\");
    if (slash == std::string::npos) {
        return ".";
    }
    return path.substr(0, slash == 0 ? 1 : slash);
}

SystemError lastError() {
    return SystemError{static_cast<int>(GetLastError())};
}

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') &&
           !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    return path;
}

std::string environmentFolder(const wchar_t* name) {
    std::wstring value(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
        if (length == 0) {
            return {};
        }
        if (length < value.size()) {
            value.resize(length);
            return withoutTrailingSeparators(win32::sonvarkPath(value));
        }
        value.resize(length);
    }
}

} // namespace

bool pathExists(const std::string& path) {
    return factsOf(path).has_value();
}

bool isDirectory(const std::string& path) {
    const auto facts = factsOf(path);
    return facts && facts->folder();
}

bool isExistingNonFolder(const std::string& path) {
    const auto facts = factsOf(path);
    return facts && !facts->folder();
}

bool isRegularFile(const std::string& path) {
    const auto facts = factsOf(path);
    return facts && !facts->folder() && facts->type == FILE_TYPE_DISK;
}

Result<FileIdentity> fileIdentity(const std::string& path) {
    const auto facts = factsOf(path);
    if (!facts) {
        return facts.error();
    }
    return facts->identity();
}

bool canWriteInto(const std::string& folder) {
    // Windows answers this question only through its access checks, which lists of rights,
    // inheritance and privileges all take part in. Making a file is the one answer that
    // cannot be wrong: a probe is made and deleted when its handle closes.
    std::random_device random;
    const std::string probe =
        joinPath(folder, ".sonvark-probe-" + std::to_string(random()) + std::to_string(random()));
    Handle file(CreateFileW(systemPath(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file.valid();
}

Result<std::uint64_t> fileSize(const std::string& path) {
    const auto facts = factsOf(path);
    if (!facts) {
        return facts.error();
    }
    if (facts->folder()) {
        return SystemError{kIsAFolder};
    }
    return (static_cast<std::uint64_t>(facts->info.nFileSizeHigh) << 32) | facts->info.nFileSizeLow;
}

Done createFolder(const std::string& path) {
    if (!CreateDirectoryW(systemPath(path).c_str(), nullptr)) {
        return lastError();
    }
    return {};
}

Done deleteFile(const std::string& path) {
    const std::wstring target = systemPath(path);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return lastError();
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
            return SystemError{kIsAFolder};
        }
        // A link to a folder (or a junction) is removed as a folder; what it points to stays.
        if (!RemoveDirectoryW(target.c_str())) {
            return lastError();
        }
        return {};
    }
    if (DeleteFileW(target.c_str())) {
        return {};
    }
    // A read-only file is deleted as on Linux, where only the folder's permission counts.
    const DWORD error = GetLastError();
    if (error == ERROR_ACCESS_DENIED && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        SetFileAttributesW(target.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) &&
        DeleteFileW(target.c_str())) {
        return {};
    }
    return SystemError{static_cast<int>(error)};
}

Done copyFileReplace(const std::string& from, const std::string& to) {
    const auto source = factsOf(from);
    if (!source) {
        return source.error();
    }
    if (source->folder() || source->type != FILE_TYPE_DISK) {
        return SystemError{ERROR_INVALID_FUNCTION};
    }
    // The copy is written under a temporary name beside the target and moved over it only when
    // complete, so a failed copy never leaves a partial file under the target's name.
    std::random_device random;
    const std::string temporary = joinPath(
        folderOf(to), ".sonvark-copy-" + std::to_string(random()) + std::to_string(random()));
    const std::wstring temporaryPath = systemPath(temporary);
    if (!CopyFileW(systemPath(from).c_str(), temporaryPath.c_str(), TRUE)) {
        const SystemError error = lastError();
        DeleteFileW(temporaryPath.c_str());
        return error;
    }
    if (!MoveFileExW(temporaryPath.c_str(), systemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const SystemError error = lastError();
        DeleteFileW(temporaryPath.c_str());
        return error;
    }
    return {};
}

Done replaceFileContents(const std::string& path, std::string_view bytes) {
    std::random_device random;
    const std::string temporary = joinPath(
        folderOf(path), ".sonvark-settings-" + std::to_string(random()) + std::to_string(random()));
    const std::wstring temporaryPath = systemPath(temporary);
    SystemError error{0};
    {
        Handle file(CreateFileW(temporaryPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.valid()) {
            return lastError();
        }
        while (!bytes.empty() && error.code == 0) {
            DWORD written = 0;
            const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20));
            if (!WriteFile(file.get(), bytes.data(), chunk, &written, nullptr)) {
                error = lastError();
            }
            bytes.remove_prefix(written);
        }
        if (error.code == 0 && !FlushFileBuffers(file.get())) {
            error = lastError();
        }
    }
    if (error.code == 0 && !MoveFileExW(temporaryPath.c_str(), systemPath(path).c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = lastError();
    }
    if (error.code != 0) {
        DeleteFileW(temporaryPath.c_str());
        return error;
    }
    return {};
}

Result<std::string> readFileStart(const std::string& path, std::size_t maxBytes) {
    Handle file(CreateFileW(systemPath(path).c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!file.valid()) {
        return lastError();
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(file.get(), &info)) {
        return lastError();
    }
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
        GetFileType(file.get()) != FILE_TYPE_DISK) {
        return SystemError{ERROR_INVALID_FUNCTION};
    }
    std::string text(maxBytes, '\0');
    std::size_t have = 0;
    while (have < maxBytes) {
        DWORD got = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(maxBytes - have, 1 << 20));
        if (!ReadFile(file.get(), text.data() + have, chunk, &got, nullptr)) {
            return lastError();
        }
        if (got == 0) {
            break;
        }
        have += got;
    }
    text.resize(have);
    return text;
}

FolderListing listFolder(const std::string& path) {
    FolderListing listing;
    const std::wstring folder = systemPath(path);
    const auto facts = factsOf(folder, true);
    if (!facts) {
        listing.error = facts.error();
        return listing;
    }
    if (!facts->folder()) {
        listing.error = SystemError{ERROR_DIRECTORY};
        return listing;
    }
    // A path given with a separator at its end keeps it in its long form, where a doubled
    // separator is not read as one: the search and the entries' paths would name nothing.
    const std::wstring inside = folder.ends_with(L'\\') ? folder : folder + L"\\";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileExW((inside + L"*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (search == INVALID_HANDLE_VALUE) {
        listing.error = lastError();
        return listing;
    }
    do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") {
            continue;
        }
        FolderEntry entry{win32::utf8(name), EntryKind::Other, false, false, {}};
        const std::wstring full = inside + name;
        if (const auto own = factsOf(full, false)) {
            entry.identity = own->identity();
        }
        const DWORD attributes = found.dwFileAttributes;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
            // Symbolic links and junctions (mount points) are links; whatever else carries a
            // reparse point (a file kept in the cloud, a deduplicated one) is what it shows.
            const bool link = found.dwReserved0 == IO_REPARSE_TAG_SYMLINK ||
                              found.dwReserved0 == IO_REPARSE_TAG_MOUNT_POINT;
            if (link) {
                entry.kind = EntryKind::Link;
                const auto target = factsOf(full, true);
                entry.isFolderOrLinkToFolder = target && target->folder();
                entry.isRegularFileOrLinkToOne = target && !target->folder();
            }
        }
        if (entry.kind != EntryKind::Link) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                entry.kind = EntryKind::Folder;
                entry.isFolderOrLinkToFolder = true;
            } else {
                entry.kind = EntryKind::File;
                entry.isRegularFileOrLinkToOne = true;
            }
        }
        listing.entries.push_back(std::move(entry));
    } while (FindNextFileW(search, &found));
    const DWORD error = GetLastError();
    if (error != ERROR_NO_MORE_FILES) {
        listing.error = SystemError{static_cast<int>(error)};
    }
    FindClose(search);
    return listing;
}

Result<FileIdentity> folderIdentity(const std::string& path) {
    const auto facts = factsOf(path);
    if (!facts) {
        return facts.error();
    }
    if (!facts->folder()) {
        return SystemError{ERROR_DIRECTORY};
    }
    return facts->identity();
}

std::string systemErrorText(int error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(error), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        return "Error " + std::to_string(error);
    }
    std::string text = win32::utf8(std::wstring_view(buffer, length));
    LocalFree(buffer);
    // The system's texts end with a full stop and a line end; Sonvark puts them inside its own
    // sentences.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '.')) {
        text.pop_back();
    }
    return text;
}

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    if (folder.back() == '/' || folder.back() == '\\') {
        return folder + name;
    }
    return folder + "/" + name;
}

std::string homeFolder() {
    if (std::string profile = environmentFolder(L"USERPROFILE"); !profile.empty()) {
        return profile;
    }
    return "C:/";
}

std::string temporaryFolder() {
    std::wstring buffer(MAX_PATH + 1, L'\0');
    const DWORD length = GetTempPathW(static_cast<DWORD>(buffer.size()), buffer.data());
    if (length == 0 || length > buffer.size()) {
        return "C:/Windows/Temp";
    }
    buffer.resize(length);
    return withoutTrailingSeparators(win32::sonvarkPath(buffer));
}

} // namespace sonvark::platform
