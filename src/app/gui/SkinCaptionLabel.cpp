#include "app/gui/SkinCaptionLabel.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace sonvark::app {

QFont SkinCaptionLabel::captionFont(layout::CaptionStyle style) {
    // The artwork's faces: DejaVu Sans Bold for the heading, DejaVu Sans Condensed (a width of
    // its family) for the others, hinted only vertically as the artwork draws them.
    // The sizes are the skin's pixels at 96 dots per inch, given in points so that the window's
    // scaling treats them as it treats every other font of the layout.
    constexpr double kPointsPerSkinPixel = 72.0 / 96.0;
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    if (style == layout::CaptionStyle::Heading) {
        font.setPointSizeF(layout::kHeadingPixels * kPointsPerSkinPixel);
        font.setBold(true);
    } else {
        font.setPointSizeF(layout::kCaptionPixels * kPointsPerSkinPixel);
        font.setStretch(QFont::SemiCondensed);
    }
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

SkinCaptionLabel::SkinCaptionLabel(const layout::SkinCaption& caption, QWidget* parent)
    : QLabel(QString::fromLatin1(caption.text), parent) {
    setObjectName(QStringLiteral("caption_") + QString::fromLatin1(caption.control));
    setFont(captionFont(caption.style));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText,
                     QColor::fromRgb(caption.style == layout::CaptionStyle::Heading
                                         ? layout::kHeadingColour
                                         : layout::kCaptionColour));
    setPalette(colours);
    setAttribute(Qt::WA_TransparentForMouseEvents);

    // The artwork starts a caption at its left edge rounded to a whole pixel and stands it on
    // its baseline as given; a pixel to spare on every side keeps the anti-aliased edges.
    const QFontMetricsF metrics(font());
    const double left = std::round(caption.left);
    const double top = std::floor(caption.baseline - metrics.ascent()) - 1;
    skinPlace_ = QRect(static_cast<int>(left) - 1, static_cast<int>(top),
                       static_cast<int>(std::ceil(metrics.horizontalAdvance(text()))) + 3,
                       static_cast<int>(std::ceil(caption.baseline - top + metrics.descent())) + 2);
    textOrigin_ = QPointF(1.0, caption.baseline - top);
}

void SkinCaptionLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    // On a screen of another density the window scales every place; the text's origin follows.
    const double sx = skinPlace_.width() > 0 ? double(width()) / skinPlace_.width() : 1.0;
    const double sy = skinPlace_.height() > 0 ? double(height()) / skinPlace_.height() : 1.0;
    painter.drawText(QPointF(textOrigin_.x() * sx, textOrigin_.y() * sy), text());
}

} // namespace sonvark::app
