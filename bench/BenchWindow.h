#pragma once

#include "app/gui/MainWindow.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

#include <filesystem>
#include <memory>

namespace sonvark::bench {

// A left click in the middle of the widget, as the user's mouse gives it, for the benchmarks
// that start the window's run as the user does.
inline void click(QWidget& widget) {
    const QPointF centre(widget.width() / 2.0, widget.height() / 2.0);
    const QPointF global = widget.mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &release);
}

// The main window as the window benchmarks open it: its program folder, staging folder, lock
// and settings under root, its pieces going into the output folder, cut every 60 seconds, and
// shown.
inline std::unique_ptr<app::MainWindow> openWindow(const std::filesystem::path& root,
                                                   const std::filesystem::path& outputFolder,
                                                   Host& host, const platform::CodePage& codePage,
                                                   const engine::ConverterLocation& converter) {
    auto window = std::make_unique<app::MainWindow>(app::MainWindowContext{
        {(root / "program").string(), (root / "staging").string(), (root / "sonvark.lock").string(),
         outputFolder.string(), (root / "config").string()},
        host,
        codePage,
        converter,
        std::nullopt});
    window->show();
    window->findChild<QLineEdit*>(QStringLiteral("txtSplit"))->setText(QStringLiteral("60"));
    QCoreApplication::processEvents();
    return window;
}

} // namespace sonvark::bench
