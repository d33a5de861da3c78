#include "app/gui/ListViewDropTarget.h"

#include "app/gui/DroppedFiles.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelectionModel>

namespace sonvark::app {

ListViewDropTarget::ListViewDropTarget(QWidget* parent) : QTreeView(parent) {
    setObjectName(QStringLiteral("LV"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true); // keeps tens of thousands of rows fast
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideRight);
    // The last column takes what the first leaves, so no scroll bar is needed at rest.
    header()->setStretchLastSection(true);
    // The style's minimum and default sizes would keep the stretched Format column wider than
    // the rest of the list, and a scroll bar would show at rest.
    header()->setMinimumSectionSize(24);
    header()->setDefaultSectionSize(24);
    header()->setSectionsMovable(false);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDropIndicatorShown(false);
}

std::optional<int> ListViewDropTarget::selectedRow() const {
    if (selectionModel() == nullptr) {
        return std::nullopt;
    }
    const QModelIndexList rows = selectionModel()->selectedRows();
    if (rows.isEmpty()) {
        return std::nullopt;
    }
    return rows.first().row();
}

// The view's own drag handling asks the model which data it can take; the file list takes
// every drag and decides at the drop what it holds.
void ListViewDropTarget::dragEnterEvent(QDragEnterEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dragEntered();
}

void ListViewDropTarget::dragMoveEvent(QDragMoveEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dragEntered();
}

void ListViewDropTarget::dropEvent(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit dropped(droppedLocalFiles(event->mimeData()));
}

} // namespace sonvark::app
