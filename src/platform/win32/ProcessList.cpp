#include "platform/ProcessList.h"
#include "platform/win32/WideText.h"

#include <memory>
#include <vector>
#include <windows.h>

// tlhelp32.h builds on windows.h's types, so it comes after it.
#include <tlhelp32.h>

namespace sonvark::platform {

namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
};
using OwnedHandle = std::unique_ptr<void, HandleCloser>;

// The user a process runs as, as the bytes of its security identifier.
std::vector<char> userOf(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) {
        return {};
    }
    OwnedHandle owned(token);
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    if (size == 0 || !GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        return {};
    }
    const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
    const DWORD length = GetLengthSid(sid);
    const char* bytes = static_cast<const char*>(sid);
    return std::vector<char>(bytes, bytes + length);
}

const std::vector<char>& currentUser() {
    static const std::vector<char> user = userOf(GetCurrentProcess());
    return user;
}

// The path of the executable a process was started from, in full.
std::wstring imagePath(HANDLE process) {
    std::wstring path(32768, L'\0');
    DWORD length = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(process, 0, path.data(), &length)) {
        return {};
    }
    path.resize(length);
    return path;
}

// Opens a live process of the current user; nothing for a process that is gone or somebody
// else's (which this user usually may not even open).
OwnedHandle openMine(DWORD pid, DWORD access) {
    OwnedHandle process(
        OpenProcess(access | PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid));
    if (!process) {
        return nullptr;
    }
    if (WaitForSingleObject(process.get(), 0) != WAIT_TIMEOUT) {
        return nullptr; // it has ended; only its handle keeps it in the system's books
    }
    const std::vector<char> user = userOf(process.get());
    if (user.empty() || user != currentUser()) {
        return nullptr;
    }
    return process;
}

std::wstring fileNameOf(const std::wstring& path) {
    const size_t separator = path.find_last_of(L"\\/");
    return separator == std::wstring::npos ? path : path.substr(separator + 1);
}

bool sameName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// The executable that a program path starts, as the child process's start finds it: a file
// name without an extension means its ".exe".
std::wstring executableOf(const std::string& programPath) {
    std::wstring path = win32::plainSystemPath(programPath);
    const std::wstring name = fileNameOf(path);
    if (name.find(L'.') == std::wstring::npos &&
        GetFileAttributesW(win32::systemPath(programPath).c_str()) == INVALID_FILE_ATTRIBUTES) {
        path += L".exe";
    }
    return path;
}

// The live processes of the current user whose image is the program: the whole image path is
// compared, case ignored as the file system ignores it, so that another program of the same
// name (any "conv.exe" elsewhere) never counts. Windows records the path a program was started
// from, link or not, so the command-line tool's own link of the converter has its own path.
template <typename Visit>
void forEachProcessOf(const std::string& programPath, DWORD access, Visit visit) {
    if (programPath.empty()) {
        return;
    }
    const std::wstring executable = executableOf(programPath);
    const std::wstring name = fileNameOf(executable);
    OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) {
        return;
    }
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more;
         more = Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == GetCurrentProcessId() || !sameName(entry.szExeFile, name)) {
            continue;
        }
        OwnedHandle process = openMine(entry.th32ProcessID, access);
        if (process && win32::samePath(imagePath(process.get()), executable)) {
            visit(process.get());
        }
    }
}

} // namespace

bool isProgramRunning(const std::string& programPath) {
    bool found = false;
    forEachProcessOf(programPath, 0, [&](HANDLE) { found = true; });
    return found;
}

void killProgram(const std::string& programPath) {
    forEachProcessOf(programPath, PROCESS_TERMINATE,
                     [](HANDLE process) { TerminateProcess(process, 1); });
}

// Windows has no polite request to end that reaches a console program without a console of
// ours: a Ctrl-C event goes only to processes on the caller's own console, and the converter
// runs without one. The request is therefore left out, and the run ends the converter with
// killProgram when its time is up, as it does with one that ignores the request.
void askProgramToEnd(const std::string&) {}

Done linkProgram(const std::string& programPath, const std::string& linkPath) {
    const std::wstring program = executableOf(programPath);
    std::wstring link = win32::plainSystemPath(linkPath);
    if (program.size() >= 4 && sameName(program.substr(program.size() - 4), L".exe") &&
        fileNameOf(link).find(L'.') == std::wstring::npos) {
        link += L".exe";
    }
    const std::wstring from = win32::systemPath(win32::sonvarkPath(program));
    const std::wstring to = win32::systemPath(win32::sonvarkPath(link));
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) {
        return {};
    }
    // Another volume, or a file system without hard links: a copy starts the same program.
    if (GetFileAttributesW(from.c_str()) != INVALID_FILE_ATTRIBUTES &&
        CopyFileW(from.c_str(), to.c_str(), TRUE)) {
        return {};
    }
    return SystemError{static_cast<int>(GetLastError())};
}

std::optional<std::string> processImageName(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    OwnedHandle process = openMine(static_cast<DWORD>(pid), 0);
    if (!process) {
        return std::nullopt;
    }
    const std::wstring path = imagePath(process.get());
    if (path.empty()) {
        return std::nullopt;
    }
    return win32::utf8(fileNameOf(path));
}

std::optional<std::uint64_t> processStartTime(pid_t pid) {
    if (pid <= 0) {
        return std::nullopt;
    }
    OwnedHandle process = openMine(static_cast<DWORD>(pid), 0);
    FILETIME created{};
    FILETIME exited{};
    FILETIME kernel{};
    FILETIME user{};
    if (!process || !GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) {
        return std::nullopt;
    }
    return (static_cast<std::uint64_t>(created.dwHighDateTime) << 32) | created.dwLowDateTime;
}

pid_t currentProcessId() {
    return static_cast<pid_t>(GetCurrentProcessId());
}

} // namespace sonvark::platform
