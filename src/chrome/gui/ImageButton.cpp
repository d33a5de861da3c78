#include "chrome/gui/ImageButton.h"

#include "chrome/gui/HandCursor.h"

#include <QMouseEvent>
#include <QPainter>

namespace sonvark::chrome {

ImageButton::ImageButton(QWidget* parent) : QWidget(parent) {
    // Hover looks follow every move, not only moves with a button held.
    setMouseTracking(true);
    setCursor(HandCursor::make());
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

void ImageButton::paintEvent(QPaintEvent* /*event*/) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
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
