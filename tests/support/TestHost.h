#pragma once

#include "base/Host.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::test {

// A host for tests: it records what the core asked of the user interface and answers dialogs
// from queues that the test fills beforehand. An unanswered dialog counts as cancelled.
class TestHost : public Host {
public:
    struct Message {
        std::string text;
        std::string title;
        MessageIcon icon;
    };

    void showMessage(const std::string& text, const std::string& title, MessageIcon icon) override;
    bool openInShell(const std::string& path) override;
    void playSound(const std::string& wavPath) override;
    std::optional<std::string> browseForFolder(const std::string& caption) override;
    std::optional<std::vector<std::string>>
    showFileDialog(const FileDialogRequest& request) override;
    std::optional<std::uint32_t> chooseColor(std::uint32_t initial) override;
    std::uint32_t systemColor(int index) override;

    // What was asked.
    std::vector<Message> messages;
    std::vector<std::string> opened;
    std::vector<std::string> soundsPlayed;
    std::vector<std::string> browseCaptions;
    std::vector<FileDialogRequest> fileDialogs;

    // Called as each message is shown, for a test that looks at what else had happened by then.
    std::function<void(const Message&)> whenShown;

    // Answers, taken from the front; an empty queue answers "cancelled".
    std::deque<std::optional<std::string>> folderAnswers;
    std::deque<std::optional<std::vector<std::string>>> fileDialogAnswers;
    std::deque<std::optional<std::uint32_t>> colorAnswers;
    std::uint32_t systemColorValue = 0x00F0F0F0;
    // Whether openInShell finds a program that opens the path; false stands for a desktop
    // without a file manager.
    bool shellOpens = true;
};

} // namespace sonvark::test
