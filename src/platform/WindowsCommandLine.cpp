#include "platform/WindowsCommandLine.h"

namespace sonvark::platform {

namespace {

bool needsQuotes(const std::string& argument) {
    return argument.empty() || argument.find_first_of(" \t\n\v\"") != std::string::npos;
}

// Quotes one argument so that the Windows command-line parser (CommandLineToArgvW and the C
// runtime) gives it back unchanged: backslashes count only in front of a double quote, where
// they are doubled, and the quote itself is escaped with one more backslash.
void appendQuoted(std::string& out, const std::string& argument) {
    if (!needsQuotes(argument)) {
        out += argument;
        return;
    }
    out += '"';
    size_t backslashes = 0;
    for (const char c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        if (c == '"') {
            out.append(backslashes * 2 + 1, '\\');
        } else {
            out.append(backslashes, '\\');
        }
        backslashes = 0;
        out += c;
    }
    // Backslashes before the closing quote are doubled so that they do not escape it.
    out.append(backslashes * 2, '\\');
    out += '"';
}

} // namespace

std::string windowsCommandLine(const std::vector<std::string>& arguments) {
    std::string out;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) {
            out += ' ';
        }
        appendQuoted(out, arguments[i]);
    }
    return out;
}

} // namespace sonvark::platform
