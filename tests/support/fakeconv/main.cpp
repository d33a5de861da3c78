// A stand-in converter for the runner's tests. It is driven by its arguments, one action each:
//   print:TEXT   writes TEXT to standard output (\n and \r written as escapes are expanded)
//   eprint:TEXT  writes TEXT to standard error
//   sleep:MS     sleeps MS milliseconds
//   exit:CODE    exits with CODE
//   args         writes every argument, one per line, framed as [argument]
//   fill:N       writes N characters cycling through the digits 0 to 9
//   pid          writes its process id as "pid:ID" and a line end
//   stdin        reads standard input to its end and writes "stdin:N" (N bytes read)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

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

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string action = argv[i];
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
            for (int j = 0; j < argc; ++j) {
                std::printf("[%s]\n", argv[j]);
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
