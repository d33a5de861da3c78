#pragma once

#include <string>
#include <vector>

// What a command-line program needs of the console it runs in.
namespace sonvark::platform {

// The program's arguments (without the program itself) as UTF-8. On Linux they are argv's
// bytes; Windows hands main the ANSI code page's form, which loses every letter the code page
// lacks, so there they are read again from the wide command line.
std::vector<std::string> programArguments(int argc, char** argv);

// Whether standard output goes to a terminal (a console window on Windows).
[[nodiscard]] bool outputIsTerminal();

// How many columns the terminal shows; 80 when that cannot be told.
[[nodiscard]] int terminalColumns();

// Makes the console show the UTF-8 text that Sonvark writes. Nothing is needed on Linux.
void prepareConsole();

} // namespace sonvark::platform
