#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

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

} // namespace sonvark::bench
