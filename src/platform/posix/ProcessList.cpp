#include "platform/ProcessList.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace sonvark::platform {

namespace {

// The kernel keeps at most this many characters of a process's name in /proc/<pid>/comm.
constexpr size_t kCommLength = 15;

// Reads a small /proc file with plain system calls. A process can end while its files are
// read; the read then fails with ESRCH, which must count as "no such process" and never throw
// (a stream iterator would throw from inside the library here).
std::optional<std::string> readWholeFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    std::string content;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        content.append(buffer, static_cast<size_t>(count));
    }
    ::close(fd);
    return content;
}

struct ProcessFacts {
    uid_t realUid = 0;
    char state = '?';
};

// The real user id and the state from /proc/<pid>/status.
std::optional<ProcessFacts> readFacts(const std::string& folder) {
    const auto status = readWholeFile(folder + "/status");
    if (!status) {
        return std::nullopt;
    }
    ProcessFacts facts;
    bool haveUid = false;
    bool haveState = false;
    std::istringstream lines(*status);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("State:", 0) == 0) {
            const size_t at = line.find_first_not_of(" \t", 6);
            if (at != std::string::npos) {
                facts.state = line[at];
                haveState = true;
            }
        } else if (line.rfind("Uid:", 0) == 0) {
            std::istringstream fields(line.substr(4));
            unsigned long uid = 0;
            if (fields >> uid) {
                facts.realUid = static_cast<uid_t>(uid);
                haveUid = true;
            }
        }
    }
    if (!haveUid || !haveState) {
        return std::nullopt;
    }
    return facts;
}

// The process's image name: the file name it was started through. /proc/<pid>/comm holds it
// cut to 15 characters. When comm is that long, the name may have been cut, so the file name
// of argv[0] is taken instead if it begins with comm; programs started by path (as Sonvark
// starts the converter) carry their file name there. Otherwise comm is the best there is.
std::optional<std::string> imageName(const std::string& folder) {
    auto comm = readWholeFile(folder + "/comm");
    if (!comm) {
        return std::nullopt;
    }
    if (!comm->empty() && comm->back() == '\n') {
        comm->pop_back();
    }
    if (comm->size() < kCommLength) {
        return comm;
    }
    const auto cmdline = readWholeFile(folder + "/cmdline");
    if (!cmdline || cmdline->empty()) {
        return comm;
    }
    const std::string argv0 = cmdline->substr(0, cmdline->find('\0'));
    const size_t slash = argv0.rfind('/');
    const std::string fileName = slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
    if (fileName.size() > comm->size() && fileName.compare(0, comm->size(), *comm) == 0) {
        return fileName;
    }
    return comm;
}

// The arguments a process was started with, from /proc/<pid>/cmdline.
std::vector<std::string> startArguments(const std::string& folder) {
    std::vector<std::string> arguments;
    const auto cmdline = readWholeFile(folder + "/cmdline");
    if (!cmdline) {
        return arguments;
    }
    size_t at = 0;
    while (at < cmdline->size()) {
        const size_t end = std::min(cmdline->find('\0', at), cmdline->size());
        arguments.push_back(cmdline->substr(at, end - at));
        at = end + 1;
    }
    return arguments;
}

std::string fileNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether a process that carries the program's name (carriesName) was started through the
// program path. The system puts a script's interpreter (and the one option its first line may
// give it) before the script's path, and names the process after the script; the name, checked
// before, keeps a program that was merely handed the path as an argument (an editor, a copy),
// or that only calls itself by the path, from counting.
bool startedThrough(const std::string& folder, const std::string& programPath) {
    const std::vector<std::string> arguments = startArguments(folder);
    const size_t last = std::min<size_t>(arguments.size(), 3);
    return std::find(arguments.begin(), arguments.begin() + static_cast<std::ptrdiff_t>(last),
                     programPath) != arguments.begin() + static_cast<std::ptrdiff_t>(last);
}

// Whether the process in this /proc folder is a live one of the current user.
bool isLiveAndMine(const std::string& folder) {
    const auto facts = readFacts(folder);
    return facts && facts->realUid == ::getuid() && facts->state != 'Z' && facts->state != 'X';
}

// Whether the process in this /proc folder carries the name that the kernel gives a process
// started through the program path: the path's file name, cut as comm cuts it. A script is
// named after the script too. This is the cheapest of the process's files to read, so that the
// scan, made at every file's start and every command's end, reads the costly ones (status and
// the arguments, which the kernel copies out of the process) only for processes of that name.
bool carriesName(const std::string& folder, const std::string& name) {
    const auto comm = readWholeFile(folder + "/comm");
    return comm && (*comm == name || *comm == name + "\n");
}

// The ids of the live processes of the current user started through this program path.
std::vector<pid_t> findProcesses(const std::string& programPath) {
    std::vector<pid_t> found;
    if (programPath.empty()) {
        return found;
    }
    const std::string programName = fileNameOf(programPath).substr(0, kCommLength);
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return found;
    }
    while (const dirent* entry = readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const std::string folder = "/proc/" + name;
        if (carriesName(folder, programName) && isLiveAndMine(folder) &&
            startedThrough(folder, programPath)) {
            found.push_back(static_cast<pid_t>(std::stol(name)));
        }
    }
    closedir(proc);
    return found;
}

} // namespace

bool isProgramRunning(const std::string& programPath) {
    return !findProcesses(programPath).empty();
}

namespace {

void signalProgram(const std::string& programPath, int signal) {
    const pid_t self = getpid();
    for (const pid_t pid : findProcesses(programPath)) {
        if (pid != self) {
            kill(pid, signal);
        }
    }
}

} // namespace

void killProgram(const std::string& programPath) {
    signalProgram(programPath, SIGKILL);
}

void askProgramToEnd(const std::string& programPath) {
    signalProgram(programPath, SIGTERM);
}

Done linkProgram(const std::string& programPath, const std::string& linkPath) {
    if (::symlink(programPath.c_str(), linkPath.c_str()) != 0) {
        return SystemError{errno};
    }
    return {};
}

std::optional<std::string> processImageName(pid_t pid) {
    const std::string folder = "/proc/" + std::to_string(pid);
    if (pid <= 0 || !isLiveAndMine(folder)) {
        return std::nullopt;
    }
    return imageName(folder);
}

// The start is field 22 of /proc/<pid>/stat. The second field, the command name in brackets,
// may itself hold spaces and brackets, so the fields are counted from its last ")".
std::optional<std::uint64_t> processStartTime(pid_t pid) {
    const std::string folder = "/proc/" + std::to_string(pid);
    if (pid <= 0 || !isLiveAndMine(folder)) {
        return std::nullopt;
    }
    const auto text = readWholeFile(folder + "/stat");
    const auto close = text ? text->rfind(')') : std::string::npos;
    if (close == std::string::npos) {
        return std::nullopt;
    }
    std::istringstream fields(text->substr(close + 1));
    std::string field;
    constexpr int kFieldsBeforeStart = 19; // fields 3 to 21
    for (int i = 0; i < kFieldsBeforeStart; ++i) {
        if (!(fields >> field)) {
            return std::nullopt;
        }
    }
    std::uint64_t start = 0;
    if (!(fields >> start)) {
        return std::nullopt;
    }
    return start;
}

pid_t currentProcessId() {
    return ::getpid();
}

} // namespace sonvark::platform
