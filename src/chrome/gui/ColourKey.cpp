#include "chrome/gui/ColourKey.h"

#include <QWidget>

namespace sonvark::chrome {

QRegion ColourKey::visibleRegion(const QImage& background) {
    // The key colour is compared on the colour channels alone: a picture with an alpha channel
    // still counts its magenta pixels as see-through.
    const QImage rgb = background.convertToFormat(QImage::Format_RGB32);
    QRegion visible;
    // Each row is added as runs of pixels that are not the key colour; a background has few
    // such runs per row, so this stays quick for a whole window's picture.
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        // In this format every pixel is 0xffRRGGBB, so the key colour compares whole.
        const auto isKey = [row](int column) { return row[column] == kKeyColour; };
        int x = 0;
        while (x < rgb.width()) {
            while (x < rgb.width() && isKey(x)) {
                ++x;
            }
            const int start = x;
            while (x < rgb.width() && !isKey(x)) {
                ++x;
            }
            if (x > start) {
                visible += QRect(start, y, x - start, 1);
            }
        }
    }
    return visible;
}

void ColourKey::applyTo(QWidget& window, const QImage& background) {
    if (background.isNull()) {
        return;
    }
    const QRect pictureRect(QPoint(0, 0), background.size());
    // The window may be larger than its picture; what the picture does not cover stays.
    const QRegion uncovered = QRegion(window.rect()).subtracted(pictureRect);
    window.setMask(visibleRegion(background).united(uncovered));
}

} // namespace sonvark::chrome
