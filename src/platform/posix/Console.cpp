/*
 * Gives the POSIX console's arguments without the program name, whether standard output is a
 * terminal, and its width.
 */
#include "platform/Console.h"

#include <sys/ioctl.h>
#include <unistd.h>

namespace sonvark::platform {

std::vector<std::string> programArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

bool outputIsTerminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

int terminalColumns() {
    winsize size{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    // Fallback width when output is not a terminal or reports no columns.
    return 80;
}

void prepareConsole() {}

} // namespace sonvark::platform
