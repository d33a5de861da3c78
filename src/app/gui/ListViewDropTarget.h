#pragma once

#include <QTreeView>

#include <optional>
#include <string>
#include <vector>

namespace sonvark::app {

// The list view of the files to convert (object name "LV"), in report view, with the columns
// "FileName" and "Format". It takes drops of files itself, with the copy action so that the source
// never deletes the dragged files, and announces every drag that comes over it so that the window
// can lay the drop cover over it.
class ListViewDropTarget : public QTreeView {
    Q_OBJECT
public:
    explicit ListViewDropTarget(QWidget* parent = nullptr);

    // The selected row, counted from 0; nothing when no row is selected.
    std::optional<int> selectedRow() const;

signals:
    void dragEntered();
    void dropped(const std::vector<std::string>& files);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
};

} // namespace sonvark::app
