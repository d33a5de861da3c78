#pragma once

#include "../../support/ConverterLink.h"
#include "../../support/TemporaryFolder.h"
#include "../../support/TestHost.h"
#include "../../support/WidgetClick.h"
#include "app/gui/MainWindow.h"
#include "platform/CodePage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace sonvark::app::testing {

using test::click;
using test::readFile;
using test::writeFile;

inline bool exists(const std::string& path) {
    return test::entryExists(path);
}

inline void makeFolder(const std::string& path, mode_t mode = 0755) {
    ASSERT_EQ(::mkdir(path.c_str(), mode), 0) << path;
}

// Processes Qt events until the condition holds or a generous bound has passed. The bound only
// keeps a broken build from hanging; nothing is measured.
inline bool processEventsUntil(const std::function<bool()>& condition, int boundMs = 20000) {
    QDeadlineTimer deadline(boundMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A world of its own for one main window: program folder, staging folder, lock and default
// output folder all inside a temporary folder, a recording host and a UTF-8 code page.
class WindowWorld {
public:
    WindowWorld() {
        root_ = dir_.path();
        programFolder = root_ + "/program";
        stagingFolder = root_ + "/staging";
        outputFolder = root_ + "/output";
        lockPath = root_ + "/sonvark.lock";
        // Not made: the window makes its settings folder when it first writes a setting.
        configFolder = root_ + "/config/sonvark";
        ::mkdir(programFolder.c_str(), 0755);
    }

    std::string path(const std::string& name) const { return root_ + "/" + name; }

    MainWindowContext context() {
        return MainWindowContext{
            {programFolder, stagingFolder, lockPath, outputFolder, configFolder},
            host,
            *codePage,
            converter,
            layoutDpi};
    }

    // Opens the window and records every announcement of its end.
    std::unique_ptr<MainWindow> open() {
        auto window = std::make_unique<MainWindow>(context());
        QObject::connect(window.get(), &MainWindow::ended, window.get(),
                         [this](EndedDuring during) { endings.push_back(during); });
        return window;
    }

    std::string programFolder;
    std::string stagingFolder;
    std::string outputFolder;
    std::string lockPath;
    std::string configFolder;
    test::TestHost host;
    std::unique_ptr<platform::CodePage> codePage = platform::makeUtf8CodePage();
    engine::ConverterLocation converter{"/nonexistent/conv"};
    std::optional<double> layoutDpi = 96.0;
    std::vector<EndedDuring> endings;

private:
    test::TemporaryFolder dir_{"window"};
    std::string root_;
};

// A converter for runs in the window that holds every command until the test lets it go by
// making the file "go" beside it; then it prints a duration and ends well without a piece. Its
// name is the world's own, so that the run neither waits for nor ends anybody else's converters.
// It also ends when its folder is gone: the world may delete the folder, "go" with it, before a
// held converter has seen the file, and it would then wait for ever.
class HeldConverter {
public:
    explicit HeldConverter(const WindowWorld& world)
        : path_(world.path("held" + std::to_string(::getpid() % 1000000))), go_(world.path("go")) {
        test::placeActingConverter(
            path_,
            {"wait-file:" + go_, "print:  Duration: 00:00:05.00, start: 0.000000\\n", "exit:0"});
    }
    // Whatever happened, a converter still waiting is let go.
    ~HeldConverter() { letGo(); }

    const std::string& path() const { return path_; }
    void letGo() const { writeFile(go_, "go"); }

private:
    std::string path_;
    std::string go_;
};

template <typename T> T& child(QWidget& window, const char* name) {
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no control named ") + name);
    }
    return *found;
}

} // namespace sonvark::app::testing
