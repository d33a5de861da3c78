#pragma once

#include <QRect>

class QWidget;

namespace sonvark::chrome {

// How much a layout drawn at 96 dots per inch is multiplied by on the current screen. The
// layouts are fixed in twips at 15 twips per pixel; on a screen with another pixel density the
// twips per pixel differ, and multiplying every place and size by (twips per pixel) / 15 keeps
// each control on its pixel of the background picture.
struct ScaleFactors {
    double fx = 1.0;
    double fy = 1.0;
};

// Scales a window's layout by fx and fy: the window's size, then every control's place, size
// and font.
class LayoutScaler {
public:
    static constexpr int kTwipsPerPixel = 15;

    explicit LayoutScaler(ScaleFactors factors) : factors_(factors) {}

    // fx = 96 / logical dpi horizontally, fy the same vertically (1 at 96, 0.8 at 120).
    static ScaleFactors factorsForDpi(double logicalDpiX, double logicalDpiY);
    static LayoutScaler forScreenOf(const QWidget& window);

    // Layout units to pixels at 96 dots per inch, each coordinate rounded on its own.
    static int twipsToPixels(int twips);
    static QRect twipsToPixels(const QRect& twips);

    ScaleFactors factors() const { return factors_; }

    // A control's place and size in twips as it ends up on this screen, in pixels.
    QRect scaledFromTwips(const QRect& twips) const;
    // A place and size in pixels multiplied by fx (left, width) and fy (top, height).
    QRect scaled(const QRect& pixels) const;

    // The window's size is multiplied first; then every control's left, top, width, height and
    // font size. The font of `fontAlsoScaledByFy` (the main window's output folder box) is
    // multiplied by fy as well, so it ends up at fx * fy of its layout size.
    void scaleWindow(QWidget& window, const QWidget* fontAlsoScaledByFy = nullptr) const;

private:
    ScaleFactors factors_;
};

} // namespace sonvark::chrome
