#include "platform/StagingFolder.h"
#include "platform/DeleteFolderTree.h"
#include "platform/FileSystem.h"
#include "platform/win32/WideText.h"

#include <memory>
#include <optional>
#include <random>
#include <vector>
#include <windows.h>

// The security headers build on windows.h's types, so they come after it.
#include <aclapi.h>
#include <sddl.h>

namespace sonvark::platform {

namespace {

enum class Found { Missing, OwnFolder, OwnPrivateFolder, Other };

struct LocalFreer {
    void operator()(void* memory) const { LocalFree(memory); }
};

// A security identifier of the current process's token: the user, or the default owner of
// what it creates (the Administrators group for an elevated administrator).
std::vector<char> tokenSid(TOKEN_INFORMATION_CLASS which) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
        return {};
    }
    DWORD size = 0;
    GetTokenInformation(token, which, nullptr, 0, &size);
    std::vector<char> buffer(size);
    const bool got = size > 0 && GetTokenInformation(token, which, buffer.data(), size, &size);
    CloseHandle(token);
    if (!got) {
        return {};
    }
    const PSID sid = which == TokenUser ? reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid
                                        : reinterpret_cast<TOKEN_OWNER*>(buffer.data())->Owner;
    const char* bytes = static_cast<const char*>(sid);
    return std::vector<char>(bytes, bytes + GetLengthSid(sid));
}

bool isSid(PSID sid, const std::vector<char>& expected) {
    return sid != nullptr && !expected.empty() && IsValidSid(sid) &&
           GetLengthSid(sid) == expected.size() &&
           EqualSid(sid, const_cast<char*>(expected.data()));
}

bool isLocalSystem(PSID sid) {
    return sid != nullptr && IsWellKnownSid(sid, WinLocalSystemSid);
}

// Whether the access list lets nobody but the user (and the system itself, which Windows never
// keeps out) into the folder. No list at all lets everybody in.
bool onlyTheUserGetsIn(PACL dacl, const std::vector<char>& user) {
    if (dacl == nullptr) {
        return false;
    }
    for (DWORD index = 0; index < dacl->AceCount; ++index) {
        void* ace = nullptr;
        if (!GetAce(dacl, index, &ace)) {
            return false;
        }
        const auto* header = static_cast<ACE_HEADER*>(ace);
        if (header->AceType == ACCESS_DENIED_ACE_TYPE) {
            continue; // keeps somebody out, which never opens the folder up
        }
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) {
            return false; // a kind of entry this check does not read is not trusted
        }
        const PSID sid = &static_cast<ACCESS_ALLOWED_ACE*>(ace)->SidStart;
        if (!isSid(sid, user) && !isLocalSystem(sid)) {
            return false;
        }
    }
    return true;
}

// Looks at the path without following a link or junction. The folder is opened and its
// owner and access list read through that handle, so that what is judged is the folder itself
// and not a name that could change in between.
Found inspect(const std::string& path) {
    const std::wstring folder = win32::systemPath(path);
    HANDLE handle =
        CreateFileW(folder.c_str(), READ_CONTROL | FILE_READ_ATTRIBUTES,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                    FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Found::Missing
                                                                              : Found::Other;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    Found found = Found::Other;
    if (GetFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0 &&
        GetSecurityInfo(handle, SE_FILE_OBJECT,
                        OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                        &dacl, nullptr, &descriptor) == ERROR_SUCCESS) {
        const std::vector<char> user = tokenSid(TokenUser);
        if (isSid(owner, user) || isSid(owner, tokenSid(TokenOwner))) {
            found = onlyTheUserGetsIn(dacl, user) ? Found::OwnPrivateFolder : Found::OwnFolder;
        }
    }
    if (descriptor != nullptr) {
        LocalFree(descriptor);
    }
    CloseHandle(handle);
    return found;
}

// Makes one folder that only the user may enter: its access list names the user alone and
// inherits nothing from the folder above.
Done createPrivateFolder(const std::string& path) {
    const std::vector<char> user = tokenSid(TokenUser);
    wchar_t* userText = nullptr;
    if (user.empty() || !ConvertSidToStringSidW(const_cast<char*>(user.data()), &userText)) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    const std::wstring sddl = L"D:P(A;OICI;FA;;;" + std::wstring(userText) + L")";
    LocalFree(userText);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1,
                                                              &descriptor, nullptr)) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    std::unique_ptr<void, LocalFreer> owned(descriptor);
    SECURITY_ATTRIBUTES attributes{sizeof(SECURITY_ATTRIBUTES), descriptor, FALSE};
    if (!CreateDirectoryW(win32::systemPath(path).c_str(), &attributes)) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    return {};
}

std::string withoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\') &&
           !(path.size() == 3 && path[1] == ':')) {
        path.pop_back();
    }
    return path;
}

// A new private folder with a random name: making it fails rather than take a name that
// somebody else made first.
std::optional<std::string> freshPrivateFolder() {
    std::random_device random;
    for (int attempt = 0; attempt < 16; ++attempt) {
        const std::string path = joinPath(temporaryFolder(), "Sonvark-" + std::to_string(random()));
        if (createPrivateFolder(path)) {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace

std::string defaultStagingFolder() {
    return joinPath(temporaryFolder(), "Sonvark");
}

StagingState prepareStagingFolder(const std::string& requested) {
    const std::string path = withoutTrailingSeparators(requested);
    Found found = inspect(path);
    if (found == Found::Missing) {
        if (auto made = createPrivateFolder(path);
            !made && made.error().code != ERROR_ALREADY_EXISTS) {
            return StagingState::CannotCreate;
        }
        // Whatever is there now, made by us or by someone quicker, is checked like any other.
        found = inspect(path);
        if (found == Found::Missing) {
            return StagingState::CannotCreate;
        }
    }
    // A folder that others may enter may already hold their files or links, so it is refused
    // rather than quietly closed.
    return found == Found::OwnPrivateFolder ? StagingState::Ready : StagingState::Unsafe;
}

StagingChoice chooseStagingFolder(const std::string& preferred) {
    const StagingState state = prepareStagingFolder(preferred);
    if (state == StagingState::Ready) {
        return {preferred, StagingOrigin::Preferred, state};
    }
    if (auto fresh = freshPrivateFolder()) {
        return {*fresh, StagingOrigin::Substitute, prepareStagingFolder(*fresh)};
    }
    return {preferred, StagingOrigin::Preferred, state};
}

bool isPrivateFolder(const std::string& path) {
    return inspect(withoutTrailingSeparators(path)) == Found::OwnPrivateFolder;
}

void emptyStagingFolder(const std::string& requested, const std::function<void()>& afterEachEntry) {
    const std::string path = withoutTrailingSeparators(requested);
    const Found found = inspect(path);
    if (found == Found::OwnFolder || found == Found::OwnPrivateFolder) {
        deleteFolderTree(path, afterEachEntry, TreeRoot::Kept);
    }
}

void clearStagingFolder(const std::string& requested, const std::function<void()>& afterEachEntry) {
    const std::string path = withoutTrailingSeparators(requested);
    const Found found = inspect(path);
    if (found == Found::OwnFolder || found == Found::OwnPrivateFolder) {
        deleteFolderTree(path, afterEachEntry);
    }
}

} // namespace sonvark::platform
