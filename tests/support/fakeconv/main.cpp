// A stand-in converter for the runner's tests. It is driven by its arguments, one action each:
//   print:TEXT   writes TEXT to standard output (\n and \r written as escapes are expanded)
//   eprint:TEXT  writes TEXT to standard error
//   sleep:MS     sleeps MS milliseconds
//   exit:CODE    exits with CODE
//   args         writes every argument, one per line, framed as [argument]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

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
        } else if (action == "args") {
            for (int j = 0; j < argc; ++j) {
                std::printf("[%s]\n", argv[j]);
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
