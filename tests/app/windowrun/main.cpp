// The window's program started as the program itself starts (the paths from the environment's
// overrides, one copy at a time), with the files named on its command line on the list and a
// run started by a click on the start image, as a user would start it. A test ends this process
// from outside in the middle of the run, which no test inside the window's own process can do:
// whatever the window leaves behind when it is killed is then what the user would find.
#include "app/gui/MainWindow.h"
#include "app/gui/QtHost.h"
#include "chrome/gui/ImageButton.h"
#include "window/WindowProgram.h"

#include "../../support/WidgetClick.h"

#include <QApplication>
#include <QTimer>

#include <filesystem>

using namespace sonvark;

int main(int argc, char** argv) {
    return window::runWindowProgram([&](const window::WindowStart& start) {
        QApplication application(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);

        app::QtHost host;
        app::MainWindow window({start.paths, host, start.codePage, start.converter, std::nullopt});
        host.setOwner(&window);
        QObject::connect(&window, &app::MainWindow::ended, &application,
                         [] { QCoreApplication::exit(0); });
        window.show();

        for (int i = 1; i < argc; ++i) {
            const std::string path = argv[i];
            window.fileList().append(
                {path, std::filesystem::path(path).filename().string(), "WAV"});
        }
        // Clicked once the event loop runs, as a user's click would come.
        QTimer::singleShot(0, &window, [&window] { test::click(window.convertImage()); });
        return application.exec();
    });
}
