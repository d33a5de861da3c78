#pragma once

#include "app/gui/MainWindowLayout.h"
#include "app/gui/ToolbarCommand.h"
#include "window/Command.h"

#include <QKeySequence>
#include <QList>
#include <QString>

#include <array>
#include <functional>

class QShortcut;
class QWidget;

namespace sonvark::chrome {
class ImageButton;
}

namespace sonvark::app {

// The keys of a command, from the window model's table, as QKeySequence reads them.
QList<QKeySequence> commandKeys(window::Command command);

// The start image's keys: Convert, and Stop while a run goes on. The keypad's Enter does what
// Return does.
QList<QKeySequence> convertKeys();

// The file list's key for Remove Selected.
QKeySequence removeSelectedKey();

// A key anywhere in the image's window clicks the image, exactly as the mouse does: the command
// runs through the image's click, so a disabled image (the toolbar during a run) does nothing.
QShortcut* clickOnKeys(const QList<QKeySequence>& keys, chrome::ImageButton& image);

// A key that holds only while `widget` has the focus, so that a text box keeps the key for
// its own editing. It runs `action` only while `gate` is enabled: the command it stands for
// is away whenever that button is.
QShortcut* keyWhileFocused(const QKeySequence& keys, QWidget& widget, const QWidget& gate,
                           std::function<void()> action);

// A button's tooltip: its action, then its keys as this system writes them, "Add (Ctrl+O)".
QString tooltipWithKeys(const QString& action, const QList<QKeySequence>& keys);

} // namespace sonvark::app
