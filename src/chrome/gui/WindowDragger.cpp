#include "chrome/gui/WindowDragger.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace sonvark::chrome {

WindowDragger::WindowDragger(QWidget& window) : QObject(&window), window_(window) {
    window_.setMouseTracking(true);
    window_.installEventFilter(this);
}

void WindowDragger::addAfterMoveStep(std::function<void()> step) {
    afterMoveSteps_.push_back(std::move(step));
}

bool WindowDragger::isBareBackground(QPoint windowPos) const {
    return window_.rect().contains(windowPos) && window_.childAt(windowPos) == nullptr;
}

SystemMove WindowDragger::handleBackgroundMove(Qt::MouseButtons buttons) {
    // A control that holds the mouse would keep the window system from taking it over.
    if (QWidget* grabber = QWidget::mouseGrabber()) {
        grabber->releaseMouse();
    }

    SystemMove move = SystemMove::NotRequested;
    if (buttons.testFlag(Qt::LeftButton)) {
        QWindow* handle = window_.windowHandle();
        move = handle != nullptr && handle->startSystemMove() ? SystemMove::Started
                                                              : SystemMove::Refused;
    }
    lastSystemMove_ = move;

    for (const auto& step : afterMoveSteps_) {
        if (step) {
            step();
        }
    }
    return move;
}

bool WindowDragger::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::MouseMove) {
        // A move that a child control left unhandled reaches the window too; only moves over
        // the bare background count.
        const auto* move = static_cast<QMouseEvent*>(event);
        if (isBareBackground(move->position().toPoint())) {
            handleBackgroundMove(move->buttons());
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace sonvark::chrome
