/*
 * Records each request the core makes of the host in the public vectors and answers each dialog by
 * taking the front of its own queue, so a test fills the queues in the order the dialogs will be
 * asked. An empty queue gives nullopt, the same as a cancelled dialog.
 */
#include "TestHost.h"

namespace sonvark::test {

void TestHost::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    messages.push_back({text, title, icon});
    // The message is pushed before the callback runs, so the callback already finds it as the last
    // entry of messages.
    if (whenShown) {
        whenShown(messages.back());
    }
}

bool TestHost::openInShell(const std::string& path) {
    opened.push_back(path);
    return shellOpens;
}

void TestHost::playSound(const std::string& wavPath) {
    soundsPlayed.push_back(wavPath);
}

std::optional<std::string> TestHost::browseForFolder(const std::string& caption) {
    browseCaptions.push_back(caption);
    if (folderAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = folderAnswers.front();
    folderAnswers.pop_front();
    return answer;
}

std::optional<std::vector<std::string>> TestHost::showFileDialog(const FileDialogRequest& request) {
    fileDialogs.push_back(request);
    if (fileDialogAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    return answer;
}

// The initial colour is ignored and nothing is recorded; only the queued answer matters.
std::optional<std::uint32_t> TestHost::chooseColor(std::uint32_t) {
    if (colorAnswers.empty()) {
        return std::nullopt;
    }
    auto answer = colorAnswers.front();
    colorAnswers.pop_front();
    return answer;
}

std::uint32_t TestHost::systemColor(int) {
    return systemColorValue;
}

} // namespace sonvark::test
