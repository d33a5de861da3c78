#pragma once

#include <QColor>
#include <QPixmap>
#include <QWidget>

namespace sonvark::chrome {

// A transparent image over a button that is drawn in the window's background picture. Without
// a picture of its own (its normal look) the background shows through; the skin gives it a
// highlighted picture under the mouse. It shows the hand pointer and reports mouse moves (with
// or without a button held), presses and clicks (a press released inside it). A disabled image
// reports nothing.
//
// It is a button for the keyboard too: Tab reaches it, a dotted rectangle marks it while it has
// the focus, and Space, Enter or Return click it. A screen reader sees a push button named by
// its accessible name (ImageButtonAccessible).
class ImageButton : public QWidget {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    // The picture is drawn at its own size at the top-left corner, not stretched.
    void setPicture(const QPixmap& picture);
    void clearPicture();
    bool hasPicture() const { return !picture_.isNull(); }
    const QPixmap& picture() const { return picture_; }

    // The colour of the focus mark; it is chosen to stand out on the skin under the image.
    void setFocusMarkColour(const QColor& colour);

    // Clicks the image as a press released inside it does; a disabled image does nothing.
    // The keyboard and the window's shortcut keys click it this way.
    void activate();

signals:
    void mouseMoved();
    void pressed();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    QColor focusMarkColour_{Qt::white};
    bool pressedInside_ = false;
};

} // namespace sonvark::chrome
