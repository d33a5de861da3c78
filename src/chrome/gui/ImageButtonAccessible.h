#pragma once

#include <QAccessibleWidget>

class QObject;

namespace sonvark::chrome {

class ImageButton;

// How a screen reader sees an image button: a push button named by its caption, described by
// its tooltip, that its press action clicks as a click does. Without it an image button would
// be a nameless "filler".
class ImageButtonAccessible : public QAccessibleWidget {
public:
    explicit ImageButtonAccessible(ImageButton* button);

    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // The factory Qt asks for the interface of an object; installed once by the first image.
    static QAccessibleInterface* factory(const QString& className, QObject* object);
};

} // namespace sonvark::chrome
