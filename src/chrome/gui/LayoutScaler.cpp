#include "chrome/gui/LayoutScaler.h"

#include <QFont>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace sonvark::chrome {

namespace {

constexpr double kLayoutDpi = 96.0;

int scaledValue(int value, double factor) {
    return static_cast<int>(std::lround(value * factor));
}

// Controls that merely hold other controls (a picture box with a label in it) are entered, so
// that what they hold is scaled as well. Composite controls such as combo boxes, lists and text
// boxes are not: their inner parts follow the control on their own.
bool holdsControls(const QWidget& widget) {
    const char* className = widget.metaObject()->className();
    return qstrcmp(className, "QWidget") == 0 || qstrcmp(className, "QFrame") == 0 ||
           qstrcmp(className, "QLabel") == 0 || qstrcmp(className, "QGroupBox") == 0;
}

void collectControls(QWidget& parent, std::vector<QWidget*>& controls) {
    for (QObject* object : parent.children()) {
        auto* widget = qobject_cast<QWidget*>(object);
        // Windows of their own (a combo box's popup, a dialog) are not part of this layout.
        if (widget == nullptr || widget->isWindow()) {
            continue;
        }
        controls.push_back(widget);
        if (holdsControls(*widget)) {
            collectControls(*widget, controls);
        }
    }
}

QFont scaledFont(QFont font, double factor) {
    if (font.pointSizeF() > 0) {
        font.setPointSizeF(font.pointSizeF() * factor);
    } else if (font.pixelSize() > 0) {
        font.setPixelSize(std::max(1, scaledValue(font.pixelSize(), factor)));
    }
    return font;
}

} // namespace

ScaleFactors LayoutScaler::factorsForDpi(double logicalDpiX, double logicalDpiY) {
    ScaleFactors factors;
    if (logicalDpiX > 0) {
        factors.fx = kLayoutDpi / logicalDpiX;
    }
    if (logicalDpiY > 0) {
        factors.fy = kLayoutDpi / logicalDpiY;
    }
    return factors;
}

LayoutScaler LayoutScaler::forScreenOf(const QWidget& window) {
    return LayoutScaler(factorsForDpi(window.logicalDpiX(), window.logicalDpiY()));
}

int LayoutScaler::twipsToPixels(int twips) {
    return static_cast<int>(std::lround(static_cast<double>(twips) / kTwipsPerPixel));
}

QRect LayoutScaler::twipsToPixels(const QRect& twips) {
    return QRect(twipsToPixels(twips.x()), twipsToPixels(twips.y()), twipsToPixels(twips.width()),
                 twipsToPixels(twips.height()));
}

QRect LayoutScaler::scaledFromTwips(const QRect& twips) const {
    auto convert = [](int value, double factor) {
        return static_cast<int>(std::lround(value * factor / kTwipsPerPixel));
    };
    return QRect(convert(twips.x(), factors_.fx), convert(twips.y(), factors_.fy),
                 convert(twips.width(), factors_.fx), convert(twips.height(), factors_.fy));
}

QRect LayoutScaler::scaled(const QRect& pixels) const {
    return QRect(scaledValue(pixels.x(), factors_.fx), scaledValue(pixels.y(), factors_.fy),
                 scaledValue(pixels.width(), factors_.fx),
                 scaledValue(pixels.height(), factors_.fy));
}

void LayoutScaler::scaleWindow(QWidget& window, const QWidget* fontAlsoScaledByFy) const {
    const QSize size(scaledValue(window.width(), factors_.fx),
                     scaledValue(window.height(), factors_.fy));
    // A window of fixed size keeps a fixed size, only the new one.
    if (window.minimumSize() == window.maximumSize()) {
        window.setFixedSize(size);
    } else {
        window.resize(size);
    }

    std::vector<QWidget*> controls;
    collectControls(window, controls);

    // Every font is read before any is changed: a control that inherits its font from a
    // container would otherwise be scaled once through the container and once more itself.
    std::vector<QFont> fonts;
    fonts.reserve(controls.size());
    for (QWidget* control : controls) {
        fonts.push_back(control->font());
    }

    for (size_t i = 0; i < controls.size(); ++i) {
        QWidget& control = *controls[i];
        control.setGeometry(scaled(control.geometry()));
        const double fontFactor =
            &control == fontAlsoScaledByFy ? factors_.fx * factors_.fy : factors_.fx;
        control.setFont(scaledFont(fonts[i], fontFactor));
    }
}

} // namespace sonvark::chrome
