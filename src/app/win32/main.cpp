// The Win32 front end's entry point: one copy of the program at a time, one main window.
#include "app/win32/MainFrame.h"
#include "app/win32/Win32Host.h"
#include "platform/win32/gui/GuiSession.h"
#include "window/WindowProgram.h"

using namespace sonvark;

// The wide entry point of a window program (linked with -municode); its arguments are unused,
// as the window takes no command line.
int wmain(int, wchar_t**) {
    return window::runWindowProgram([](const window::WindowStart& start) {
        const platform::win32::GuiSession session;
        app::win32::Win32Host host;
        app::win32::MainFrame frame(host, start.paths, start.codePage, start.converter);
        return frame.open() ? frame.run() : 1;
    });
}
