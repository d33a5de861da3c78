#pragma once

#include "platform/win32/gui/WindowHandle.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The system's own dialogs and shell services, each owned by a window: message boxes, the open,
// save, folder and colour dialogs, the shell's open verb and the reminder sound. Texts and paths
// are UTF-8 in Sonvark's form.
namespace sonvark::platform::win32 {

enum class BoxIcon { None, Error, Exclamation, Information };

void showMessageBox(WindowHandle owner, const std::string& text, const std::string& title,
                    BoxIcon icon);

// A question with buttons of the given captions (the last one cancels, as Escape and the
// close box do, and is the default) and a check box under them: the index of the button chosen and
// whether the box was ticked.
struct QuestionAnswer {
    std::size_t button = 0;
    bool checked = false;
};
QuestionAnswer askWithButtons(WindowHandle owner, const std::string& text, const std::string& title,
                              const std::vector<std::string>& buttons,
                              const std::string& checkCaption);

// The folder picker; nothing when the user cancels it.
std::optional<std::string> pickFolder(WindowHandle owner, const std::string& caption);

struct FileDialogSpec {
    bool save = false;
    std::string title;                                        // empty: the system's caption
    std::vector<std::pair<std::string, std::string>> filters; // description, pattern
    int selectedFilter = 0;                                   // 0-based
    std::string initialFolder;
    std::string initialName;
    std::string defaultExtension;
    bool allowMultiple = false;
};

// The open or save dialog: the chosen full paths, or nothing when the user cancels it.
std::optional<std::vector<std::string>> pickFiles(WindowHandle owner, const FileDialogSpec& wanted);

// The colour dialog, RGB as 0x00BBGGRR like the system's colour values.
std::optional<std::uint32_t> pickColour(WindowHandle owner, std::uint32_t initial);

// The shell's open verb on the path; false when no program was found for it.
bool openWithShell(WindowHandle owner, const std::string& path);

// Plays the sound file without waiting for it; a plain beep when it cannot be played.
void playSoundFile(const std::string& wavPath);

// The system's colour of the index (COLOR_WINDOW and the like).
std::uint32_t systemColour(int index);

} // namespace sonvark::platform::win32
