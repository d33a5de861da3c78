#pragma once

#include <QPixmap>
#include <QWidget>

namespace sonvark::chrome {

// A transparent image over a button that is drawn in the window's background picture. Without
// a picture of its own (its normal look) the background shows through; the skin gives it a
// highlighted picture under the mouse. It shows the hand pointer and reports mouse moves (with
// or without a button held), presses and clicks (a press released inside it). A disabled image
// reports nothing.
class ImageButton : public QWidget {
    Q_OBJECT
public:
    explicit ImageButton(QWidget* parent = nullptr);

    // The picture is drawn at its own size at the top-left corner, not stretched.
    void setPicture(const QPixmap& picture);
    void clearPicture();
    bool hasPicture() const { return !picture_.isNull(); }
    const QPixmap& picture() const { return picture_; }

signals:
    void mouseMoved();
    void pressed();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool pressedInside_ = false;
};

} // namespace sonvark::chrome
