#pragma once

#include "base/Host.h"
#include "filelist/FileList.h"

#include <QPoint>
#include <QWidget>

class QAction;
class QLineEdit;
class QMenu;

namespace sonvark::app {

// The remove menu's window (object name "frmMenu"): a window that is never shown and only owns the
// Remove popup menu. "Remove Selected" writes its command word into the main window's command
// channel (txtAction) and returns when the dispatcher has run it; "Remove All" empties the file
// list itself. The main window creates it the first time the menu is needed and keeps it until the
// end.
class MenuWindow : public QWidget {
    Q_OBJECT
public:
    MenuWindow(filelist::FileList& list, Host& host, QLineEdit& txtAction,
               QWidget* parent = nullptr);

    // Pops the menu up at a point of the screen; dismissing it does nothing.
    void popupAt(QPoint globalPos);

    QMenu& menuRemove() const { return *menuRemove_; }
    QAction& menuRemoveSelected() const { return *menuRemoveSelected_; }
    QAction& menuRemoveAll() const { return *menuRemoveAll_; }

private:
    filelist::FileList& list_;
    Host& host_;
    QLineEdit& commandWord_;
    QMenu* menuRemove_ = nullptr;
    QAction* menuRemoveSelected_ = nullptr;
    QAction* menuRemoveAll_ = nullptr;
};

} // namespace sonvark::app
