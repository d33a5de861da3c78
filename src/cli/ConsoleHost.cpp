#include "cli/ConsoleHost.h"

#include "cli/ProgressLine.h"

#include <ostream>

namespace sonvark::cli {

ConsoleHost::ConsoleHost(std::ostream& messages) : messages_(messages) {}

// The title is the caption of the window's message box, which means nothing on a console.
void ConsoleHost::showMessage(const std::string& text, const std::string& /*title*/,
                              MessageIcon /*icon*/) {
    if (inSummary_ && inSummary_(text)) {
        return;
    }
    // A message may name a file whose name holds a line end or an escape character; printed
    // raw it could break the lines of the output or drive the terminal.
    std::string shown = ProgressLine::printable(text, LineEnds::Kept);
    while (shown.ends_with('\n')) {
        shown.pop_back();
    }
    messages_ << "sonvark-cli: " << shown << std::endl;
}

// A console opens nothing; the summary names the output folder instead.
bool ConsoleHost::openInShell(const std::string& /*path*/) {
    return false;
}

void ConsoleHost::playSound(const std::string& /*wavPath*/) {}

std::optional<std::string> ConsoleHost::browseForFolder(const std::string& /*caption*/) {
    return std::nullopt;
}

std::optional<std::vector<std::string>>
ConsoleHost::showFileDialog(const FileDialogRequest& /*request*/) {
    return std::nullopt;
}

std::optional<std::uint32_t> ConsoleHost::chooseColor(std::uint32_t /*initial*/) {
    return std::nullopt;
}

std::uint32_t ConsoleHost::systemColor(int /*index*/) {
    return 0x00F0F0F0;
}

} // namespace sonvark::cli
