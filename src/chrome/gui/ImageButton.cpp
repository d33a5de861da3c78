#include "chrome/gui/ImageButton.h"

#include "chrome/gui/HandCursor.h"
#include "chrome/gui/ImageButtonAccessible.h"

#include <QAccessible>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

namespace sonvark::chrome {

ImageButton::ImageButton(QWidget* parent) : QWidget(parent) {
    // Hover looks follow every move, not only moves with a button held.
    setMouseTracking(true);
    setCursor(HandCursor::make());
    // Tab reaches the image, a click does not take the focus: the focus mark is for keyboard
    // users, and a mouse user never sees a mark left behind on the skin.
    setFocusPolicy(Qt::TabFocus);
    // A screen reader sees a push button, not an empty widget.
    static const bool accessible = [] {
        QAccessible::installFactory(&ImageButtonAccessible::factory);
        return true;
    }();
    (void)accessible;
}

void ImageButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void ImageButton::clearPicture() {
    if (picture_.isNull()) {
        return;
    }
    picture_ = QPixmap();
    update();
}

void ImageButton::setFocusMarkColour(const QColor& colour) {
    focusMarkColour_ = colour;
    update();
}

void ImageButton::activate() {
    if (!isEnabled()) {
        return;
    }
    // The press first, as with the mouse, so that the skin takes the same look it takes
    // for a click.
    emit pressed();
    emit clicked();
}

void ImageButton::paintEvent(QPaintEvent* /*event*/) {
    if (picture_.isNull() && !hasFocus()) {
        return;
    }
    QPainter painter(this);
    if (!picture_.isNull()) {
        painter.drawPixmap(0, 0, picture_);
    }
    if (hasFocus()) {
        // Inside the image's edge, so that the whole mark lies on the image's own pixels.
        painter.setPen(QPen(focusMarkColour_, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
}

void ImageButton::keyPressEvent(QKeyEvent* event) {
    const bool activates = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return ||
                           event->key() == Qt::Key_Enter;
    if (!activates || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // A key held down clicks once: each click may open a dialog or start a run.
    if (!event->isAutoRepeat()) {
        activate();
    }
}

void ImageButton::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit mouseMoved();
}

void ImageButton::mousePressEvent(QMouseEvent* event) {
    event->accept();
    pressedInside_ = true;
    emit pressed();
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const bool wasPressed = pressedInside_;
    pressedInside_ = false;
    if (wasPressed && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace sonvark::chrome
