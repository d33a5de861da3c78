#include "app/gui/DropOverlay.h"

#include "app/gui/DroppedFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMouseEvent>
#include <QPalette>

namespace sonvark::app {

DropOverlay::DropOverlay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("picDrop"));
    setAcceptDrops(true);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    hide();
}

// Any drag is taken, files or not: a drop of text must still reach dropEvent, which hides the
// cover again.
void DropOverlay::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropOverlay::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void DropOverlay::dropEvent(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dropped(droppedLocalFiles(event->mimeData()));
}

void DropOverlay::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit clicked();
}

} // namespace sonvark::app
