#include "platform/ChildProcess.h"
#include "platform/WindowsCommandLine.h"
#include "platform/win32/WideText.h"

#include <algorithm>
#include <windows.h>

namespace sonvark::platform {

// The handles are kept in the int fields that hold descriptors on POSIX: Windows keeps only the
// low 32 bits of a kernel handle significant, so that 32- and 64-bit programs can share them,
// and HandleToLong / LongToHandle are the documented way there and back.
namespace {

HANDLE handleOf(int value) {
    return LongToHandle(value);
}

int valueOf(HANDLE handle) {
    return HandleToLong(handle);
}

// The file the program path names. As CreateProcessW does when it looks a program up, a name
// without an extension means the ".exe" of that name, so that the converter is data/conv in the
// program folder on every system. A bare name is looked up in PATH.
std::wstring programFile(const std::string& program) {
    if (program.find_first_of("/\\") == std::string::npos) {
        const std::wstring name = win32::wide(program);
        std::wstring found(MAX_PATH, L'\0');
        const DWORD length = SearchPathW(nullptr, name.c_str(), L".exe",
                                         static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0 || length >= found.size()) {
            return {};
        }
        found.resize(length);
        return found;
    }
    std::wstring path = win32::plainSystemPath(program);
    const size_t nameStart = path.find_last_of(L'\\') + 1;
    if (path.find(L'.', nameStart) == std::wstring::npos &&
        GetFileAttributesW(win32::systemPath(program).c_str()) == INVALID_FILE_ATTRIBUTES) {
        path += L".exe";
    }
    return path;
}

// The job every converter belongs to. It kills its processes when its last handle closes, and
// the only handle is this process's own, never inherited: so the system closes it, and ends the
// converters, however the program ends (a crash or Task Manager's End task included). Made on
// the first start and kept for the life of the process; null when the system refused it.
HANDLE converterJob() {
    static const HANDLE job = [] {
        HANDLE made = CreateJobObjectW(nullptr, nullptr);
        if (made == nullptr) {
            return HANDLE{nullptr};
        }
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (!SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits,
                                     sizeof limits)) {
            CloseHandle(made);
            return HANDLE{nullptr};
        }
        return made;
    }();
    return job;
}

} // namespace

Result<ChildProcess, StartError> ChildProcess::start(const std::vector<std::string>& arguments) {
    if (arguments.empty() || arguments.front().empty()) {
        return StartError{StartError::Kind::NotFound, {ERROR_FILE_NOT_FOUND}};
    }
    const std::wstring program = programFile(arguments.front());
    const DWORD attributes =
        program.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(program.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return StartError{StartError::Kind::NotFound, {ERROR_FILE_NOT_FOUND}};
    }

    // The pipe's writing end and the empty input are made inheritable; the reading end stays
    // with this process, so that the pipe ends when the child (and whatever it started) has
    // closed its end.
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) {
        return StartError{StartError::Kind::PipeFailed, {static_cast<int>(GetLastError())}};
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE input = CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inheritable, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return StartError{StartError::Kind::PipeFailed, {static_cast<int>(error)}};
    }

    // Only the two handles meant for the child are inherited, not every inheritable handle
    // that another part of the program happens to hold open at this moment.
    HANDLE inherited[] = {writeEnd, input};
    SIZE_T listSize = 0;
    InitializeProcThreadAttributeList(nullptr, 1, 0, &listSize);
    std::string listMemory(listSize, '\0');
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(listMemory.data());
    const bool haveList = InitializeProcThreadAttributeList(list, 1, 0, &listSize) &&
                          UpdateProcThreadAttribute(list, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST,
                                                    inherited, sizeof inherited, nullptr, nullptr);

    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = sizeof startup;
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input;
    startup.StartupInfo.hStdOutput = writeEnd;
    startup.StartupInfo.hStdError = writeEnd;
    startup.lpAttributeList = haveList ? list : nullptr;

    std::wstring commandLine = win32::wide(windowsCommandLine(arguments));
    PROCESS_INFORMATION created{};
    // No console window: the converter is a console program, and its output goes to the pipe.
    // It starts suspended and runs only once it is in the converters' job, so that it cannot
    // outlive the program even in its first moments.
    const DWORD flags = CREATE_NO_WINDOW | CREATE_UNICODE_ENVIRONMENT | CREATE_SUSPENDED |
                        (haveList ? EXTENDED_STARTUPINFO_PRESENT : 0);
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        flags, nullptr, nullptr, &startup.StartupInfo, &created);
    const DWORD error = GetLastError();
    if (haveList) {
        DeleteProcThreadAttributeList(list);
    }
    CloseHandle(writeEnd);
    CloseHandle(input);
    if (!started) {
        CloseHandle(readEnd);
        return StartError{error == ERROR_FILENAME_EXCED_RANGE ? StartError::Kind::TooLong
                                                              : StartError::Kind::NotFound,
                          {static_cast<int>(error)}};
    }
    // A program that itself runs in a job that forbids nested jobs cannot add the converter
    // to this one; the converter then runs as before, without the guarantee.
    if (HANDLE job = converterJob()) {
        AssignProcessToJobObject(job, created.hProcess);
    }
    ResumeThread(created.hThread);
    CloseHandle(created.hThread);
    ChildProcess child(static_cast<pid_t>(created.dwProcessId), valueOf(readEnd));
    child.processHandle_ = valueOf(created.hProcess);
    return child;
}

ChildProcess::ChildProcess(pid_t pid, int readFd) : pid_(pid), readFd_(readFd) {}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), readFd_(other.readFd_), exitStatus_(other.exitStatus_),
      reapError_(other.reapError_), processHandle_(other.processHandle_) {
    other.pid_ = -1;
    other.readFd_ = -1;
    other.processHandle_ = 0;
}

ChildProcess& ChildProcess::operator=(ChildProcess&& other) noexcept {
    if (this != &other) {
        release();
        pid_ = other.pid_;
        readFd_ = other.readFd_;
        exitStatus_ = other.exitStatus_;
        reapError_ = other.reapError_;
        processHandle_ = other.processHandle_;
        other.pid_ = -1;
        other.readFd_ = -1;
        other.processHandle_ = 0;
    }
    return *this;
}

ChildProcess::~ChildProcess() {
    release();
}

// Closing the handles leaves the program running; Windows keeps no zombies to collect.
void ChildProcess::release() {
    if (readFd_ != -1) {
        CloseHandle(handleOf(readFd_));
        readFd_ = -1;
    }
    if (processHandle_ != 0) {
        CloseHandle(handleOf(processHandle_));
        processHandle_ = 0;
    }
    pid_ = -1;
}

Result<size_t> ChildProcess::bytesWaiting() const {
    if (readFd_ == -1) {
        return SystemError{ERROR_INVALID_HANDLE};
    }
    DWORD available = 0;
    if (!PeekNamedPipe(handleOf(readFd_), nullptr, 0, nullptr, &available, nullptr)) {
        const DWORD error = GetLastError();
        // A pipe whose writers have all gone holds nothing more.
        if (error == ERROR_BROKEN_PIPE) {
            return size_t{0};
        }
        return SystemError{static_cast<int>(error)};
    }
    return static_cast<size_t>(available);
}

// An anonymous pipe cannot be read without blocking, so only what the pipe says it holds is
// read; that read returns at once.
ReadResult ChildProcess::read(size_t maxBytes) {
    if (readFd_ == -1) {
        return {ReadResult::Kind::Failed, {}, {ERROR_INVALID_HANDLE}};
    }
    const HANDLE pipe = handleOf(readFd_);
    DWORD available = 0;
    if (!PeekNamedPipe(pipe, nullptr, 0, nullptr, &available, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE) {
            return {ReadResult::Kind::EndOfFile, {}, {}};
        }
        return {ReadResult::Kind::Failed, {}, {static_cast<int>(error)}};
    }
    if (available == 0 || maxBytes == 0) {
        return {ReadResult::Kind::Nothing, {}, {}};
    }
    std::string buffer(std::min<size_t>(maxBytes, available), '\0');
    DWORD got = 0;
    if (!ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_BROKEN_PIPE) {
            return {ReadResult::Kind::EndOfFile, {}, {}};
        }
        return {ReadResult::Kind::Failed, {}, {static_cast<int>(error)}};
    }
    buffer.resize(got);
    return {ReadResult::Kind::Data, std::move(buffer), {}};
}

bool ChildProcess::tryReap() {
    if (reaped()) {
        return true;
    }
    if (processHandle_ == 0) {
        return false;
    }
    const HANDLE process = handleOf(processHandle_);
    const DWORD waited = WaitForSingleObject(process, 0);
    if (waited == WAIT_TIMEOUT) {
        return false;
    }
    DWORD code = 0;
    if (waited == WAIT_OBJECT_0 && GetExitCodeProcess(process, &code)) {
        exitStatus_ = ExitStatus{ExitStatus::Kind::Exited, static_cast<int>(code)};
    } else {
        reapError_ = static_cast<int>(GetLastError());
        if (reapError_ == 0) {
            reapError_ = ERROR_INVALID_HANDLE;
        }
    }
    return true;
}

Result<ExitStatus> ChildProcess::waitForExit() {
    if (!reaped() && processHandle_ != 0) {
        WaitForSingleObject(handleOf(processHandle_), INFINITE);
        (void)tryReap();
    }
    if (exitStatus_) {
        return *exitStatus_;
    }
    return SystemError{reapError_ != 0 ? reapError_ : ERROR_INVALID_HANDLE};
}

} // namespace sonvark::platform
