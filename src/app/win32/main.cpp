// The Win32 front end's entry point: one copy of the program at a time, one main window.
#include "app/win32/MainFrame.h"
#include "app/win32/Win32Host.h"
#include "base/ConverterCodePage.h"
#include "base/ProgramPaths.h"
#include "platform/InstanceLock.h"
#include "platform/StagingFolder.h"

#include <commctrl.h>
#include <objbase.h>
#include <windows.h>

#include <cstdlib>

using namespace sonvark;

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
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

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);

    app::win32::Win32Host host;
    const std::unique_ptr<platform::CodePage> codePage = converterCodePage(paths.converter());
    int status = 1;
    {
        app::win32::MainFrame frame(instance, host, paths, *codePage,
                                    engine::ConverterLocation{paths.converter()});
        if (frame.open(show)) {
            MSG message;
            while (GetMessageW(&message, nullptr, 0, 0) > 0) {
                // Keys of the commands first, then Tab between the controls.
                if (TranslateAcceleratorW(frame.handle(), frame.accelerators(), &message) ||
                    IsDialogMessageW(frame.handle(), &message)) {
                    continue;
                }
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            status = static_cast<int>(message.wParam);
        }
    }
    if (staging.origin == platform::StagingOrigin::Substitute) {
        platform::clearStagingFolder(staging.path);
    }
    CoUninitialize();
    return status;
}
