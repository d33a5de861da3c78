#pragma once

#include <QWidget>

#include <string>
#include <vector>

namespace sonvark::app {

// The drop cover (object name "picDrop"): a plain white cover that lies exactly over the file list
// while something is dragged over it, so that the drop lands here and the full names of the files
// are read. Every drop is taken with the copy action, so that the source never deletes what was
// dragged, whatever keys the user holds. A click on the cover hides it.
class DropOverlay : public QWidget {
    Q_OBJECT
public:
    explicit DropOverlay(QWidget* parent = nullptr);

signals:
    // The drop's local files; empty for a drop that carries none (text, for example).
    void dropped(const std::vector<std::string>& files);
    void clicked();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace sonvark::app
