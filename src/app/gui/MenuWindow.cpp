#include "app/gui/MenuWindow.h"

#include "app/gui/CommandDispatcher.h"
#include "filelist/FileListOperations.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace sonvark::app {

MenuWindow::MenuWindow(filelist::FileList& list, Host& host, QLineEdit& txtAction, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool), list_(list), host_(host),
      commandWord_(txtAction) {
    setObjectName(QStringLiteral("frmMenu"));
    // A window of its own, so that it is not shown with the main window; nobody ever shows it.

    menuRemove_ = new QMenu(QStringLiteral("Remove"), this);
    menuRemove_->setObjectName(QStringLiteral("menuRemove"));

    menuRemoveSelected_ = menuRemove_->addAction(QStringLiteral("Remove Selected"));
    menuRemoveSelected_->setObjectName(QStringLiteral("menuRemoveSelected"));
    // The word goes through the main window's command channel, whose dispatcher runs the
    // removal before setText returns.
    connect(menuRemoveSelected_, &QAction::triggered, this,
            [this] { commandWord_.setText(QString::fromLatin1(kRemoveSelectedWord)); });

    menuRemoveAll_ = menuRemove_->addAction(QStringLiteral("Remove All"));
    menuRemoveAll_->setObjectName(QStringLiteral("menuRemoveAll"));
    connect(menuRemoveAll_, &QAction::triggered, this,
            [this] { filelist::removeAllEntries(list_); });
}

void MenuWindow::popupAt(QPoint globalPos) {
    menuRemove_->popup(globalPos);
}

} // namespace sonvark::app
