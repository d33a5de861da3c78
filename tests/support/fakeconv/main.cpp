// A stand-in converter for the runner's tests. It is driven by its arguments, one action each:
//   print:TEXT   writes TEXT to standard output (\n and \r written as escapes are expanded)
//   eprint:TEXT  writes TEXT to standard error
//   sleep:MS     sleeps MS milliseconds
//   exit:CODE    exits with CODE
//   args         writes every argument, one per line, framed as [argument]
//   fill:N       writes N characters cycling through the digits 0 to 9
//   pid          writes its process id as "pid:ID" and a line end
//   stdin        reads standard input to its end and writes "stdin:N" (N bytes read)
// A copy put where a program starts its converter, with actions appended to its own file (see
// kActionsEnd), takes its actions from there, one a line, when its first argument is none of the
// above (a converter command): it stands in for the converter in tests of whole runs, runs as it
// is on every system, unlike a shell script, and keeps its actions when the program copies it.
// Started with actions as its arguments, the copy does those, as a converter of an earlier run.
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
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
    for (const char* prefix : {"print:", "eprint:", "sleep:", "exit:", "fill:"}) {
        if (argument.rfind(prefix, 0) == 0) {
            return true;
        }
    }
    return argument == "args" || argument == "pid" || argument == "stdin";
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

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments = argumentsOf(argc, argv);
    for (const std::string& action : actionsOf(arguments)) {
        if (action.rfind("print:", 0) == 0) {
            std::fputs(expand(action.substr(6)).c_str(), stdout);
            std::fflush(stdout);
        } else if (action.rfind("eprint:", 0) == 0) {
            std::fputs(expand(action.substr(7)).c_str(), stderr);
            std::fflush(stderr);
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
