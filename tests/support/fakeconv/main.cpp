// A stand-in converter for the runner's tests. It is driven by its arguments, one action each:
//   print:TEXT   writes TEXT to standard output (\n and \r written as escapes are expanded)
//   eprint:TEXT  writes TEXT to standard error
//   sleep:MS     sleeps MS milliseconds
//   exit:CODE    exits with CODE
//   args         writes every argument, one per line, framed as [argument]
//   fill:N       writes N characters cycling through the digits 0 to 9
//   pid          writes its process id as "pid:ID" and a line end
//   stdin        reads standard input to its end and writes "stdin:N" (N bytes read)
// and, for a converter command (its input follows "-i", its output pattern is its last argument):
//   if:CONDITIONS  the actions after it, up to the next if:, run only when every one of the
//                conditions (joined by commas) holds: probe (the command is "-i FILE" alone),
//                convert (any other command), input=WORD (the input's first line is WORD),
//                name~TEXT (the input's path holds TEXT), from-start (the command opens its
//                input at the beginning: no -ss before its first -i) or any
//   piece:TEXT   writes TEXT into the first piece of the first file the command writes (see
//                pieces:), a pattern's number field ("%05d") taken as 0
//   pieces:TEXT  writes TEXT into every file the command writes: the one named last and, for
//                several pieces from one decode, each named right before a later "-map" past
//                the first output (an output "-" writes nothing)
//   touch:PATH   makes an empty file at PATH
//   wait-file:PATH  waits until PATH exists, or until its folder is gone, so that a test that
//                ends early leaves no converter waiting for ever
//   hold         waits until the program's own folder is gone (or the program is ended)
//   read-input   reads one byte of the input, as a converter opens it (a named pipe blocks)
//   read-line:PATH  reads one line of PATH (a named pipe blocks until it is written to)
//   write-pid:PATH  writes its process id and a line end into PATH
//   ignore-term  ignores SIGTERM from then on (where there is such a signal)
// In the text of print:, eprint:, piece:, pieces: and the paths, {input} is the input's path and
// {content} its first line. A copy put where a program starts its converter, with actions appended
// to its own file (see kActionsEnd), takes its actions from there, one a line, when its first
// argument is none of the above (a converter command): it stands in for the converter in tests of
// whole runs, runs as it is on every system, unlike a shell script, and keeps its actions when the
// program copies it. Started with actions as its arguments, the copy does those, as a converter of
// an earlier run.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

// shellapi.h builds on windows.h's types, so it comes after it.
#include <shellapi.h>
#else
#include <sys/inotify.h>
#endif

namespace {

// The arguments as UTF-8. Windows hands main the ANSI code page's form, which would lose the
// very letters the tests check, so there they are read from the wide command line, and the
// output is written in binary so that "\n" stays one byte as on Linux.
std::vector<std::string> argumentsOf(int argc, char** argv) {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        const int length =
            WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string text(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
        WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), length, nullptr, nullptr);
        arguments.push_back(text);
    }
    LocalFree(wide);
    (void)argc;
    (void)argv;
    return arguments;
#else
    return std::vector<std::string>(argv, argv + argc);
#endif
}

std::string expand(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            const char next = text[i + 1];
            if (next == 'n' || next == 'r' || next == '\\') {
                out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The last bytes of a copy that carries its actions: the length of the actions' text before
// them as eight hexadecimal digits, then this mark. A file without it does what its arguments say.
constexpr const char* kActionsEnd = "fakeacts";
constexpr std::size_t kEndSize = 16;

// Whether an argument is one of the actions above.
bool isAction(const std::string& argument) {
    for (const char* prefix : {"print:", "eprint:", "sleep:", "exit:", "fill:", "if:", "piece:",
                               "pieces:", "touch:", "wait-file:", "read-line:", "write-pid:"}) {
        if (argument.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return argument == "args" || argument == "pid" || argument == "stdin" || argument == "hold" ||
           argument == "read-input" || argument == "ignore-term";
}

// The actions of this start: the arguments when they begin with an action, otherwise those
// carried at the end of the program's own file, if any.
std::vector<std::string> actionsOf(const std::vector<std::string>& arguments) {
    if (arguments.empty()) {
        return {};
    }
    const std::vector<std::string> given(arguments.begin() + 1, arguments.end());
    if (!given.empty() && isAction(given.front())) {
        return given;
    }
    std::ifstream file(arguments.front(), std::ios::binary);
    if (!file) {
        file.open(arguments.front() + ".exe", std::ios::binary);
    }
    std::string end(kEndSize, '\0');
    if (!file.seekg(-static_cast<std::streamoff>(kEndSize), std::ios::end) ||
        !file.read(end.data(), static_cast<std::streamsize>(kEndSize)) ||
        end.compare(8, 8, kActionsEnd) != 0) {
        return given;
    }
    const auto length = static_cast<std::streamoff>(std::stoul(end.substr(0, 8), nullptr, 16));
    std::string text(static_cast<std::size_t>(length), '\0');
    file.seekg(-static_cast<std::streamoff>(kEndSize) - length, std::ios::end);
    file.read(text.data(), length);
    std::vector<std::string> actions;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t lineEnd = text.find('\n', start);
        const std::size_t stop = lineEnd == std::string::npos ? text.size() : lineEnd;
        actions.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return actions;
}

// The converter command as the fake sees it: the input is the argument after the last "-i", the
// output pattern the last argument, and the command a probe when it is "-i FILE" alone.
struct Command {
    explicit Command(const std::vector<std::string>& arguments) {
        for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
            if (arguments[i] == "-i") {
                input = arguments[i + 1];
            }
        }
        probe = arguments.size() <= 3;
        for (std::size_t i = 1; i < arguments.size() && arguments[i] != "-i"; ++i) {
            fromStart = fromStart && arguments[i] != "-ss";
        }
        int maps = 0;
        for (std::size_t i = 1; i < arguments.size(); ++i) {
            if (arguments[i] == "-map") {
                if (maps++ > 0 && arguments[i - 1] != "-") {
                    outputs.push_back(arguments[i - 1]);
                }
            }
        }
        outputs.push_back(arguments.size() > 1 ? arguments.back() : std::string());
    }

    // The input's first line, read only when an action asks for it, so that a command on a named
    // pipe opens it only where the test says so.
    const std::string& content() const {
        if (!content_) {
            content_.emplace();
            std::ifstream file(input, std::ios::binary);
            if (file && std::getline(file, *content_) && !content_->empty() &&
                content_->back() == '\r') {
                content_->pop_back();
            }
        }
        return *content_;
    }

    // Whether every condition of an if: action, joined by commas, holds for this command.
    bool holdsAll(const std::string& conditions) const {
        for (std::size_t start = 0;;) {
            const std::size_t comma = conditions.find(',', start);
            if (!holds(conditions.substr(start, comma - start))) {
                return false;
            }
            if (comma == std::string::npos) {
                return true;
            }
            start = comma + 1;
        }
    }

    // Whether one condition of an if: action holds for this command.
    bool holds(const std::string& condition) const {
        if (condition == "probe") {
            return probe;
        }
        if (condition == "convert") {
            return !probe;
        }
        if (condition.rfind("input=", 0) == 0) {
            return content() == condition.substr(6);
        }
        if (condition == "from-start") {
            return fromStart;
        }
        if (condition.rfind("name~", 0) == 0) {
            return input.find(condition.substr(5)) != std::string::npos;
        }
        return condition == "any";
    }

    // The text with its escapes expanded and then {input} and {content} put in, so that a
    // backslash in a path stays as it is.
    std::string fill(const std::string& text) const {
        const std::string expanded = expand(text);
        std::string out;
        for (std::size_t i = 0; i < expanded.size();) {
            if (expanded.compare(i, 7, "{input}") == 0) {
                out += input;
                i += 7;
            } else if (expanded.compare(i, 9, "{content}") == 0) {
                out += content();
                i += 9;
            } else {
                out += expanded[i++];
            }
        }
        return out;
    }

    // The first piece of the first file the command writes: a pattern's number field ("%d",
    // "%05d") written as 0, as a converter cutting into the pattern names its first piece.
    std::string firstPiece() const {
        const std::string& output = outputs.front();
        for (std::size_t at = output.find('%'); at != std::string::npos;
             at = output.find('%', at + 1)) {
            const std::size_t end = output.find_first_not_of("0123456789", at + 1);
            if (end == std::string::npos || output[end] != 'd') {
                continue;
            }
            const int width = std::atoi(output.substr(at + 1, end - at - 1).c_str());
            return output.substr(0, at) +
                   std::string(static_cast<std::size_t>(std::max(width, 1)), '0') +
                   output.substr(end + 1);
        }
        return output;
    }

    std::string input;
    mutable std::optional<std::string> content_;
    std::vector<std::string> outputs;
    bool probe = false;
    bool fromStart = true;
};

// Waits until `name` exists in `folder` (never, when the name is empty), or until the folder is
// gone. On Linux it waits for the folder's events, never for a time; elsewhere, or where the
// folder cannot be watched, it looks again after a moment.
void waitInFolder(const std::filesystem::path& folder, const std::string& name) {
    std::error_code error;
    const auto done = [&] {
        return !std::filesystem::is_directory(folder, error) ||
               (!name.empty() && std::filesystem::exists(folder / name, error));
    };
#ifndef _WIN32
    const int watch = inotify_init1(IN_CLOEXEC);
    if (watch >= 0 &&
        inotify_add_watch(watch, folder.c_str(),
                          IN_CREATE | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF) >= 0) {
        char events[4096];
        while (!done() && read(watch, events, sizeof events) > 0) {
        }
        close(watch);
        return;
    }
    if (watch >= 0) {
        close(watch);
    }
#endif
    while (!done()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = argumentsOf(argc, argv);
    const Command command(arguments);
    bool guarded = false;
    for (const std::string& action : actionsOf(arguments)) {
        if (action.rfind("if:", 0) == 0) {
            guarded = !command.holdsAll(action.substr(3));
        } else if (guarded) {
            continue;
        } else if (action.rfind("print:", 0) == 0) {
            std::fputs(command.fill(action.substr(6)).c_str(), stdout);
            std::fflush(stdout);
        } else if (action.rfind("eprint:", 0) == 0) {
            std::fputs(command.fill(action.substr(7)).c_str(), stderr);
            std::fflush(stderr);
        } else if (action.rfind("piece:", 0) == 0) {
            std::ofstream(command.firstPiece(), std::ios::binary) << command.fill(action.substr(6));
        } else if (action.rfind("pieces:", 0) == 0) {
            for (const std::string& output : command.outputs) {
                std::ofstream(output, std::ios::binary) << command.fill(action.substr(7));
            }
        } else if (action == "read-input") {
            std::ifstream(command.input, std::ios::binary).get();
        } else if (action.rfind("read-line:", 0) == 0) {
            std::ifstream file(command.fill(action.substr(10)), std::ios::binary);
            std::string line;
            std::getline(file, line);
        } else if (action.rfind("write-pid:", 0) == 0) {
            std::ofstream(command.fill(action.substr(10)), std::ios::binary)
                << static_cast<long>(getpid()) << '\n';
        } else if (action == "ignore-term") {
            std::signal(SIGTERM, SIG_IGN);
        } else if (action.rfind("touch:", 0) == 0) {
            std::ofstream(command.fill(action.substr(6)), std::ios::binary | std::ios::app);
        } else if (action.rfind("wait-file:", 0) == 0) {
            const std::filesystem::path path = command.fill(action.substr(10));
            waitInFolder(path.parent_path(), path.filename().string());
        } else if (action == "hold") {
            waitInFolder(std::filesystem::path(arguments.front()).parent_path(), "");
        } else if (action.rfind("sleep:", 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(action.c_str() + 6)));
        } else if (action.rfind("exit:", 0) == 0) {
            return std::atoi(action.c_str() + 5);
        } else if (action.rfind("fill:", 0) == 0) {
            const long count = std::atol(action.c_str() + 5);
            for (long n = 0; n < count; ++n) {
                std::fputc('0' + static_cast<int>(n % 10), stdout);
            }
            std::fflush(stdout);
        } else if (action == "pid") {
            std::printf("pid:%ld\n", static_cast<long>(getpid()));
            std::fflush(stdout);
        } else if (action == "stdin") {
            long count = 0;
            while (std::fgetc(stdin) != EOF) {
                ++count;
            }
            std::printf("stdin:%ld\n", count);
            std::fflush(stdout);
        } else if (action == "args") {
            for (const std::string& argument : arguments) {
                std::printf("[%s]\n", argument.c_str());
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
