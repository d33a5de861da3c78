#include "app/gui/ShortcutKeys.h"

#include "chrome/gui/ImageButton.h"

#include <QShortcut>
#include <QWidget>

#include <utility>

namespace sonvark::app {

QList<QKeySequence> commandKeys(window::Command command) {
    QList<QKeySequence> keys;
    for (const window::CommandKey& key : window::kCommandKeys) {
        if (key.command == command) {
            keys.push_back(QKeySequence(QString::fromLatin1(key.keys), QKeySequence::PortableText));
        }
    }
    return keys;
}

QList<QKeySequence> convertKeys() {
    return commandKeys(window::Command::Convert);
}

QKeySequence removeSelectedKey() {
    return QKeySequence(QString::fromLatin1(window::kRemoveSelectedKey),
                        QKeySequence::PortableText);
}

QShortcut* clickOnKeys(const QList<QKeySequence>& keys, chrome::ImageButton& image) {
    // Owned by the window rather than the image: a shortcut of a disabled widget lets its key
    // through to whatever has the focus, while a key of a command that is away should do
    // nothing at all.
    auto* shortcut = new QShortcut(image.window());
    shortcut->setKeys(keys);
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &image, &chrome::ImageButton::activate);
    return shortcut;
}

QShortcut* keyWhileFocused(const QKeySequence& keys, QWidget& widget, const QWidget& gate,
                           std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, &widget);
    shortcut->setContext(Qt::WidgetShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &widget, [&gate, action = std::move(action)] {
        if (gate.isEnabled()) {
            action();
        }
    });
    return shortcut;
}

QString tooltipWithKeys(const QString& action, const QList<QKeySequence>& keys) {
    if (keys.isEmpty()) {
        return action;
    }
    return action + QStringLiteral(" (") + keys.front().toString(QKeySequence::NativeText) +
           QStringLiteral(")");
}

} // namespace sonvark::app
