/*
 * Supplies the program's arguments as UTF-8 text and reports whether standard output is a console
 * and how wide its window is.
 */
#include "platform/Console.h"
#include "platform/win32/WideText.h"

#include <windows.h>

// shellapi.h builds on windows.h's types, so it comes after it.
#include <shellapi.h>

namespace sonvark::platform {

std::vector<std::string> programArguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wideArguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wideArguments == nullptr) {
        // If the system cannot split its command line, the runtime's argv is used as given, minus
        // the program name.
        return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
    }
    std::vector<std::string> arguments;
    for (int index = 1; index < count; ++index) {
        arguments.push_back(win32::utf8(wideArguments[index]));
    }
    LocalFree(wideArguments);
    return arguments;
}

bool outputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

int terminalColumns() {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (GetConsoleScreenBufferInfo(GetStdHandle(STD_OUTPUT_HANDLE), &info)) {
        // The visible window's width, not the buffer's: Left 0 and Right 119 give 120 columns.
        const int columns = info.srWindow.Right - info.srWindow.Left + 1;
        if (columns > 0) {
            return columns;
        }
    }
    return 80;
}

void prepareConsole() {
    SetConsoleOutputCP(CP_UTF8);
}

} // namespace sonvark::platform
