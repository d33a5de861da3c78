#pragma once

#include "base/ProgramPaths.h"
#include "engine/run/ConversionRun.h"
#include "platform/CodePage.h"

#include <functional>

namespace sonvark::window {

// What a window is started with: the program's paths (the staging folder among them ours alone),
// the code page through which names reach the converter, and where the converter lies.
struct WindowStart {
    const ProgramPaths& paths;
    const platform::CodePage& codePage;
    engine::ConverterLocation converter;
};

// Starts the program of a window, the same in both toolkits. The paths are the standard ones
// with the environment's overrides. A second copy ends at once with status 0, before any window
// is made or any file is touched; the lock is held until this function returns. When the lock file
// cannot be opened at all (an unwritable runtime folder), nobody can tell whether another copy
// runs, and starting is then better than a program that silently never opens. Whoever made the
// staging folder's name first, it is never used unless it is ours alone: another private folder
// takes its place, so that nobody can keep this user from converting, and that folder is cleared
// once the window has ended. `runWindow` shows the window until it ends and returns the
// program's exit status.
int runWindowProgram(const std::function<int(const WindowStart&)>& runWindow);

} // namespace sonvark::window
