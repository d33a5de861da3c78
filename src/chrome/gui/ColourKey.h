#pragma once

#include <QImage>
#include <QRegion>
#include <QRgb>

class QWidget;

namespace sonvark::chrome {

// The skinned windows are see-through wherever their background picture is exactly magenta.
class ColourKey {
public:
    static constexpr QRgb kKeyColour = qRgb(255, 0, 255);

    // Everything of the picture that is not exactly the key colour.
    static QRegion visibleRegion(const QImage& background);

    // Masks the window so that the magenta pixels of its background picture (drawn at its
    // top-left corner) are not part of it. Parts of the window that the picture does not cover
    // stay visible. A null picture leaves the window unmasked.
    static void applyTo(QWidget& window, const QImage& background);
};

} // namespace sonvark::chrome
