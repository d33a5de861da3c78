// The Qt front end's entry point: one copy of the program at a time, one main window.
#include "app/gui/MainWindow.h"
#include "app/gui/QtHost.h"
#include "app/gui/WindowHelpText.h"
#include "window/WindowProgram.h"

#include <QApplication>

#include <iostream>

using namespace sonvark;

int main(int argc, char** argv) {
    // Answered before anything else, so that no display, lock or folder is needed for it: the
    // build makes the manual page of this text.
    if (std::string text; app::asksForText(argc, argv, text)) {
        std::cout << text;
        return 0;
    }
    return window::runWindowProgram([&](const window::WindowStart& start) {
        QApplication application(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Sonvark"));
        QApplication::setQuitOnLastWindowClosed(false);

        app::QtHost host;
        app::MainWindow window({start.paths, host, start.codePage, start.converter, std::nullopt});
        host.setOwner(&window);

        // Also during a run: the run only goes on from the window's timer, so the event loop
        // can end and main return; a converter still running is left to finish on its own.
        QObject::connect(&window, &app::MainWindow::ended, &application,
                         [] { QCoreApplication::exit(0); });

        window.show();
        return application.exec();
    });
}
