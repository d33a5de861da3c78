/*
 * Gives an image button a screen-reader interface with the Button role. Its focusable state
 * follows the widget's focus policy, and a press action is listed first and clicks the button
 * through activate(); every other action goes to QAccessibleWidget. The static factory builds the
 * interface for ImageButton objects only.
 */
#include "chrome/gui/ImageButtonAccessible.h"

#include "chrome/gui/ImageButton.h"

namespace sonvark::chrome {

ImageButtonAccessible::ImageButtonAccessible(ImageButton* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

QAccessible::State ImageButtonAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // An image whose focus policy is NoFocus is reported as not focusable, whatever the base state
    // says.
    state.focusable = widget()->focusPolicy() != Qt::NoFocus;
    return state;
}

QStringList ImageButtonAccessible::actionNames() const {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
}

void ImageButtonAccessible::doAction(const QString& actionName) {
    if (actionName == pressAction()) {
        static_cast<ImageButton*>(widget())->activate();
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

QAccessibleInterface* ImageButtonAccessible::factory(const QString& className, QObject* object) {
    if (className == QLatin1String(ImageButton::staticMetaObject.className())) {
        // The class name alone does not prove the object's type, so qobject_cast confirms it
        // before the cast; a failed cast yields no interface.
        if (auto* button = qobject_cast<ImageButton*>(object)) {
            return new ImageButtonAccessible(button);
        }
    }
    return nullptr;
}

} // namespace sonvark::chrome
