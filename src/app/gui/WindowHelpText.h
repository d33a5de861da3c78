#pragma once

#include <string>

namespace sonvark::app {

// What "sonvark --help" prints: the window's purpose, where it keeps its settings and files,
// and where the command line is described. The build makes the manual page sonvark(1) of it.
std::string windowHelpText();

// What "sonvark --version" prints.
std::string windowVersionText();

// Whether the window's command line asks for one of the texts above, and which; when it does
// not, the window opens and the arguments are left to Qt.
bool asksForText(int argc, char** argv, std::string& text);

} // namespace sonvark::app
