#pragma once

#include <array>

namespace sonvark::window {

// What a window of Sonvark lets the user do: the six toolbar images and the start image, which
// is the Stop button while a run goes on. Every window, whatever its toolkit, offers these.
enum class Command { AddFile, AddFolder, Remove, Options, Help, Exit, Convert };

// The toolbar's commands from left to right, as the skin shows them.
inline constexpr std::array<Command, 6> kToolbarCommands = {
    Command::AddFile, Command::AddFolder, Command::Remove,
    Command::Options, Command::Help,      Command::Exit,
};

// The command's name as the skin writes it on its image, which is also its name for a screen
// reader. The start image is "Convert" here; during a run its caption is kStopCaption.
const char* commandCaption(Command command);
inline constexpr const char* kStopCaption = "Stop";

// A key that runs a command, in the portable text form "Ctrl+Shift+O" that both toolkits read
// (Qt's QKeySequence directly, the Win32 window through its own small reader). Remove has no
// key: its menu's Remove Selected is the Delete key in the file list.
struct CommandKey {
    Command command;
    const char* keys;
};
inline constexpr std::array<CommandKey, 6> kCommandKeys = {{
    {Command::AddFile, "Ctrl+O"},
    {Command::AddFolder, "Ctrl+Shift+O"},
    {Command::Help, "F1"},
    {Command::Exit, "Ctrl+Q"},
    // The keypad's Enter does what Return does.
    {Command::Convert, "Ctrl+Return"},
    {Command::Convert, "Ctrl+Enter"},
}};

// The file list's key for Remove Selected; it holds only while the list has the focus.
inline constexpr const char* kRemoveSelectedKey = "Del";

} // namespace sonvark::window
