// The Win32 front end's entry point: one copy of the program at a time, one main window.
#include "app/win32/MainFrame.h"
#include "app/win32/Win32Host.h"
#include "base/ConverterCodePage.h"
#include "base/ProgramPaths.h"
#include "platform/InstanceLock.h"
#include "platform/StagingFolder.h"
#include "platform/win32/gui/GuiSession.h"

#include <cstdlib>

using namespace sonvark;

// The wide entry point of a window program (linked with -municode); its arguments are unused,
// as the window takes no command line.
int wmain(int, wchar_t**) {
    ProgramPaths paths =
        ProgramPaths::standard().withOverrides([](const char* name) { return std::getenv(name); });

    // A second copy ends at once, before any window is made or any file is touched.
    platform::InstanceLock::Attempt lock =
        platform::InstanceLock::tryAcquire(paths.instanceLockPath);
    if (lock.result == platform::InstanceLock::Result::HeldByAnother) {
        return 0;
    }
    // The staging folder is used only when it is ours alone; another private one takes its place.
    const platform::StagingChoice staging = platform::chooseStagingFolder(paths.stagingFolder);
    paths.stagingFolder = staging.path;

    int status = 1;
    {
        const platform::win32::GuiSession session;
        app::win32::Win32Host host;
        const std::unique_ptr<platform::CodePage> codePage = converterCodePage(paths.converter());
        {
            app::win32::MainFrame frame(host, paths, *codePage,
                                        engine::ConverterLocation{paths.converter()});
            if (frame.open()) {
                status = frame.run();
            }
        }
        if (staging.origin == platform::StagingOrigin::Substitute) {
            platform::clearStagingFolder(staging.path);
        }
    }
    return status;
}
