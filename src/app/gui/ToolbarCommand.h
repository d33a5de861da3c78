#pragma once

#include "app/gui/MainWindowLayout.h"
#include "window/Command.h"

namespace sonvark::app {

// The window model's command for a toolbar image of the layout; plain C++, so that the Win32
// window reads the same table.
constexpr window::Command windowCommand(layout::ToolbarCommand command) {
    switch (command) {
    case layout::ToolbarCommand::AddFile:
        return window::Command::AddFile;
    case layout::ToolbarCommand::Remove:
        return window::Command::Remove;
    case layout::ToolbarCommand::Options:
        return window::Command::Options;
    case layout::ToolbarCommand::Help:
        return window::Command::Help;
    case layout::ToolbarCommand::Exit:
        return window::Command::Exit;
    case layout::ToolbarCommand::AddFolder:
        return window::Command::AddFolder;
    }
    return window::Command::Help;
}

} // namespace sonvark::app
