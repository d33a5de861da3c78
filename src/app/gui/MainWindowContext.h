#pragma once

#include "base/Host.h"
#include "base/ProgramPaths.h"
#include "engine/run/ConversionRun.h"
#include "platform/CodePage.h"

#include <optional>

namespace sonvark::app {

// Everything the main window is given from outside: its folders and files, the host through
// which the core reaches the user, the system's code page and the converter. The window reads
// no global state, so a test can give it a world of its own.
struct MainWindowContext {
    ProgramPaths paths;
    Host& host;
    const platform::CodePage& codePage;
    engine::ConverterLocation converter;

    // The pixel density the layout is laid out for before it is scaled; nothing means the
    // screen's own. Lets a test see the window as it comes out on a denser screen.
    std::optional<double> layoutDpi;
};

} // namespace sonvark::app
