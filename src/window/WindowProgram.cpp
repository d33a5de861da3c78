#include "window/WindowProgram.h"

#include "base/ConverterCodePage.h"
#include "platform/InstanceLock.h"
#include "platform/StagingFolder.h"

#include <cstdlib>
#include <memory>

namespace sonvark::window {

int runWindowProgram(const std::function<int(const WindowStart&)>& runWindow) {
    ProgramPaths paths =
        ProgramPaths::standard().withOverrides([](const char* name) { return std::getenv(name); });
    // Held until the window has ended and the program is about to return.
    const platform::InstanceLock::Attempt lock =
        platform::InstanceLock::tryAcquire(paths.instanceLockPath);
    if (lock.result == platform::InstanceLock::Result::HeldByAnother) {
        return 0;
    }
    const platform::StagingChoice staging = platform::chooseStagingFolder(paths.stagingFolder);
    paths.stagingFolder = staging.path;

    const std::unique_ptr<platform::CodePage> codePage = converterCodePage(paths.converter());
    // The window's converter is the program's own FFmpeg, whose library reads durations too.
    const engine::ConverterLocation converter{.programPath = paths.converter(),
                                              .readsMediaInProcess = true};
    const int status = runWindow(WindowStart{paths, *codePage, converter});
    if (staging.origin == platform::StagingOrigin::Substitute) {
        platform::clearStagingFolder(staging.path);
    }
    return status;
}

} // namespace sonvark::window
