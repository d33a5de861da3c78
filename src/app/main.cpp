// The Qt front end's entry point: one copy of the program at a time, one main window.
#include "app/gui/MainWindow.h"
#include "app/gui/QtHost.h"
#include "app/gui/WindowHelpText.h"
#include "base/ConverterCodePage.h"
#include "base/ProgramPaths.h"
#include "platform/CodePage.h"
#include "platform/InstanceLock.h"
#include "platform/StagingFolder.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

using namespace sonvark;

int main(int argc, char** argv) {
    // Answered before anything else, so that no display, lock or folder is needed for it: the
    // build makes the manual page of this text.
    if (std::string text; app::asksForText(argc, argv, text)) {
        std::cout << text;
        return 0;
    }
    ProgramPaths paths =
        ProgramPaths::standard().withOverrides([](const char* name) { return std::getenv(name); });

    // A second copy ends at once, before any window is made or any file is touched. The lock
    // is held until this process ends, however it ends. When the lock file cannot be opened at
    // all (an unwritable runtime folder), nobody can tell whether another copy runs; starting
    // is then better than a program that silently never opens.
    platform::InstanceLock::Attempt lock =
        platform::InstanceLock::tryAcquire(paths.instanceLockPath);
    if (lock.result == platform::InstanceLock::Result::HeldByAnother) {
        return 0;
    }

    // Whoever made the staging folder's name first, it is never used unless it is ours alone;
    // another private folder takes its place, so that nobody can keep this user from converting.
    const platform::StagingChoice staging = platform::chooseStagingFolder(paths.stagingFolder);
    paths.stagingFolder = staging.path;

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sonvark"));
    QApplication::setQuitOnLastWindowClosed(false);

    app::QtHost host;
    const std::unique_ptr<platform::CodePage> codePage = converterCodePage(paths.converter());
    app::MainWindow window(
        {paths, host, *codePage, engine::ConverterLocation{paths.converter(), true}, std::nullopt});
    host.setOwner(&window);

    // Also during a run: the run only goes on from the window's timer, so the event loop can
    // end and main return; a converter still running is left to finish on its own.
    QObject::connect(&window, &app::MainWindow::ended, &application,
                     [] { QCoreApplication::exit(0); });

    window.show();
    const int status = application.exec();
    if (staging.origin == platform::StagingOrigin::Substitute) {
        platform::clearStagingFolder(staging.path);
    }
    return status;
}
