// artgen draws Sonvark's artwork: the main window's skin with its hover pictures, the options
// dialog's background, the hand pointer, the program icon, and the reminder sound. Everything is
// drawn from code, so the look can be changed here and regenerated instead of edited by hand.
//
// Usage: artgen [OUTPUT_FOLDER]   (default: the source tree's assets folder)
//
// The windows place their controls in twips at 15 twips per pixel. Every place below is read
// from the windows' own layout tables, so a control and the picture under it cannot drift.

#include "app/gui/MainWindowLayout.h"
#include "app/gui/OptionsDialogLayout.h"
#include "app/gui/SkinCaptions.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------
// Geometry shared with the window layouts.

constexpr double kTwipsPerPixel = 15.0;

QRectF twips(double left, double top, double width, double height) {
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel,
            height / kTwipsPerPixel};
}

// The hover pictures are placed at the top-left of their button, rounded to whole pixels.
QPoint twipsCorner(double left, double top) {
    return {static_cast<int>(std::lround(left / kTwipsPerPixel)),
            static_cast<int>(std::lround(top / kTwipsPerPixel))};
}

QRectF twips(const sonvark::app::layout::TwipsRect& place) {
    return twips(place.left, place.top, place.width, place.height);
}

namespace layout = sonvark::app::layout;
namespace optionsLayout = sonvark::app::optionsLayout;
using layout::HoverImage;
using layout::ToolbarCommand;

constexpr QSize kSkinSize(720, 458);
const QSize kClientSize(static_cast<int>(layout::kClientWidth / kTwipsPerPixel),
                        static_cast<int>(layout::kClientHeight / kTwipsPerPixel));
const QSize kOptionsSize(static_cast<int>(optionsLayout::kClientWidth / kTwipsPerPixel),
                         static_cast<int>(optionsLayout::kClientHeight / kTwipsPerPixel));
constexpr double kCornerRadius = 10.0;
const QColor kKeyColor(255, 0, 255);

enum class Glyph { AddFile, AddFolder, Remove, Setting, Help, Exit };

Glyph glyphOf(ToolbarCommand command) {
    switch (command) {
    case ToolbarCommand::AddFile:
        return Glyph::AddFile;
    case ToolbarCommand::AddFolder:
        return Glyph::AddFolder;
    case ToolbarCommand::Remove:
        return Glyph::Remove;
    case ToolbarCommand::Options:
        return Glyph::Setting;
    case ToolbarCommand::Help:
        return Glyph::Help;
    case ToolbarCommand::Exit:
        return Glyph::Exit;
    }
    return Glyph::AddFile;
}

// Controls of the main window that lie over the skin; captions must stay clear of them.
const QRectF kFileList = twips(layout::kLV);
const QRectF kOutputFormat = twips(layout::kCmbOF);
const QRectF kBitrate = twips(layout::kCmbBR);
const QRectF kSampleRate = twips(layout::kCmbR);
const QRectF kChannels = twips(layout::kCmbChannel);
const QRectF kSplitLength = twips(layout::kTxtSplit);
const QRectF kSplitUnit = twips(layout::kCmbUnit);
const QRectF kOutputPath = twips(layout::kTxtPath);
const QRectF kBrowse = twips(layout::kCmdBrowse);
const QRectF kProgressBar = twips(layout::kImgPB);

// Controls of the options dialog.
const QRectF kOptionsCombo = twips(optionsLayout::kCmbSR);
const QRectF kOptionsOk = twips(optionsLayout::kCommand1);

// ---------------------------------------------------------------------------------------------
// Palette. A dark header carries the toolbar and the name; the working area below is light so
// that the system-drawn list, combo boxes and buttons sit on it naturally.

const QColor kHeaderTop(0x22, 0x2d, 0x3e);
const QColor kHeaderBottom(0x18, 0x21, 0x2e);
const QColor kHeaderLine(0x0f, 0x15, 0x1e);
const QColor kBody(0xf6, 0xf8, 0xfb);
const QColor kSidebar(0xeb, 0xef, 0xf4);
const QColor kSidebarEdge(0xd5, 0xdc, 0xe5);
const QColor kOutline(0x9a, 0xa6, 0xb5);
const QColor kCardEdge(0xc3, 0xcc, 0xd8);
const QColor kHeading(0x1c, 0x26, 0x34);
const QColor kCaption(0x2c, 0x38, 0x4a);
const QColor kIconNormal(0xd8, 0xe0, 0xea);
const QColor kLabelNormal(0xb4, 0xc0, 0xcf);
const QColor kIconHover(0x8c, 0xc0, 0xff);
const QColor kAccent(0x2f, 0x7b, 0xf5);
const QColor kAccentLight(0x4f, 0x97, 0xff);
const QColor kAccentDark(0x1f, 0x5f, 0xd6);
const QColor kCut(0xff, 0x8a, 0x3d);
const QColor kTrack(0xe2, 0xe7, 0xee);

constexpr double kHeaderHeight = 72.0;
constexpr double kSidebarLeft = 476.0;

// ---------------------------------------------------------------------------------------------
// Fonts. The generator loads its fonts from files so that the pictures do not depend on the
// desktop's font configuration; when a file is missing the system's sans serif is used.

struct Fonts {
    QString regular = QStringLiteral("Sans Serif");
    QString bold = QStringLiteral("Sans Serif");
    // The captions of the settings sit side by side in a narrow column ("Sample Rate (Hz)" has
    // 89 pixels above its box), so they use the condensed cut of the same family.
    QString condensed = QStringLiteral("Sans Serif");
};

QString loadFont(const QString& path, const QString& fallback) {
    const int id = QFontDatabase::addApplicationFont(path);
    if (id < 0) {
        std::fprintf(stderr, "artgen: font %s not found, using %s\n", qPrintable(path),
                     qPrintable(fallback));
        return fallback;
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? fallback : families.first();
}

Fonts loadFonts() {
    Fonts fonts;
    const QString dir = QStringLiteral("/usr/share/fonts/truetype/dejavu/");
    fonts.regular = loadFont(dir + "DejaVuSans.ttf", fonts.regular);
    fonts.bold = loadFont(dir + "DejaVuSans-Bold.ttf", fonts.bold);
    fonts.condensed = loadFont(dir + "DejaVuSansCondensed.ttf", fonts.regular);
    return fonts;
}

enum class Weight { Regular, Bold, Condensed };

QFont font(const Fonts& fonts, double pixelSize, Weight weight) {
    QFont f(weight == Weight::Regular ? fonts.regular
            : weight == Weight::Bold  ? fonts.bold
                                      : fonts.condensed);
    f.setPixelSize(static_cast<int>(pixelSize));
    f.setBold(weight == Weight::Bold);
    // All three cuts share the family name, so the width class picks the condensed one.
    if (weight == Weight::Condensed)
        f.setStretch(QFont::SemiCondensed);
    f.setHintingPreference(QFont::PreferVerticalHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

enum class Align { Left, Centre, Right };

// Draws one line of text on a baseline and returns the box it covers, so that the layout check
// can make sure that no caption ends up under a control.
QRectF drawText(QPainter& p, const QFont& f, const QColor& colour, double x, double baseline,
                const QString& text, Align align) {
    const QFontMetricsF metrics(f);
    const double width = metrics.horizontalAdvance(text);
    double left = x;
    if (align == Align::Centre)
        left = x - width / 2.0;
    else if (align == Align::Right)
        left = x - width;
    left = std::round(left);
    p.setFont(f);
    p.setPen(colour);
    p.drawText(QPointF(left, baseline), text);
    return {left, baseline - metrics.ascent(), width, metrics.ascent() + metrics.descent()};
}

// ---------------------------------------------------------------------------------------------
// Layout check: captions drawn on the skin must not lie under a control and must stay inside
// the window, or they would be cut off on screen.

struct Caption {
    QString text;
    QRectF box;
};

bool checkCaptions(const std::vector<Caption>& captions, const std::vector<QRectF>& controls,
                   const QRectF& client) {
    bool good = true;
    for (const Caption& caption : captions) {
        if (!client.contains(caption.box)) {
            std::fprintf(stderr, "artgen: caption \"%s\" leaves the window\n",
                         qPrintable(caption.text));
            good = false;
        }
        for (const QRectF& control : controls) {
            if (caption.box.intersects(control)) {
                std::fprintf(stderr, "artgen: caption \"%s\" lies under a control\n",
                             qPrintable(caption.text));
                good = false;
            }
        }
    }
    return good;
}

// ---------------------------------------------------------------------------------------------
// Window shape. The windows are see-through where their picture is exactly magenta. Edge pixels
// must not be blended towards magenta, or a pink fringe would show on the desktop, so the shape
// is cut afterwards pixel by pixel: a pixel whose centre lies outside the rounded rectangle
// becomes pure magenta, every other pixel keeps its drawn colour.

bool insideRoundedRect(double x, double y, const QSizeF& size, double radius) {
    if (x < 0 || y < 0 || x >= size.width() || y >= size.height())
        return false;
    const double cx = std::clamp(x, radius, size.width() - radius);
    const double cy = std::clamp(y, radius, size.height() - radius);
    return std::hypot(x - cx, y - cy) <= radius;
}

void cutShape(QImage& image, const QSize& client, double radius) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!insideRoundedRect(x + 0.5, y + 0.5, client, radius))
                image.setPixelColor(x, y, kKeyColor);
        }
    }
}

// A hairline around the rounded shape, so that the window reads as one object on a light desk.
void drawOutline(QPainter& p, const QSize& client, double radius, const QColor& colour) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(colour, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 0.5, client.width() - 1.0, client.height() - 1.0), radius - 0.5,
                      radius - 0.5);
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// Toolbar glyphs, drawn as strokes on a 24-unit grid centred on (0, 0).

QPen glyphPen(const QColor& colour, double scale) {
    QPen pen(colour, 1.9 / scale);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    return pen;
}

void drawPlus(QPainter& p, QPointF centre, double half) {
    p.drawLine(QPointF(centre.x() - half, centre.y()), QPointF(centre.x() + half, centre.y()));
    p.drawLine(QPointF(centre.x(), centre.y() - half), QPointF(centre.x(), centre.y() + half));
}

void drawGlyph(QPainter& p, Glyph glyph, QPointF centre, double size, const QColor& colour) {
    const double scale = size / 24.0;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(centre);
    p.scale(scale, scale);
    p.setPen(glyphPen(colour, scale));
    p.setBrush(Qt::NoBrush);

    switch (glyph) {
    case Glyph::AddFile: {
        // A sheet with a folded corner and a plus on it: one file joins the list.
        QPainterPath sheet;
        sheet.moveTo(-7, -11);
        sheet.lineTo(3, -11);
        sheet.lineTo(9, -5);
        sheet.lineTo(9, 9.5);
        sheet.quadTo(9, 11, 7.5, 11);
        sheet.lineTo(-7.5, 11);
        sheet.quadTo(-9, 11, -9, 9.5);
        sheet.lineTo(-9, -9.5);
        sheet.quadTo(-9, -11, -7, -11);
        p.drawPath(sheet);
        QPainterPath fold;
        fold.moveTo(3, -11);
        fold.lineTo(3, -5);
        fold.lineTo(9, -5);
        p.drawPath(fold);
        drawPlus(p, {0, 3}, 4);
        break;
    }
    case Glyph::AddFolder: {
        // A folder with a plus: a whole folder tree joins the list.
        QPainterPath folder;
        folder.moveTo(-10.5, -7);
        folder.quadTo(-10.5, -9, -8.5, -9);
        folder.lineTo(-3.5, -9);
        folder.lineTo(-1, -6);
        folder.lineTo(8.5, -6);
        folder.quadTo(10.5, -6, 10.5, -4);
        folder.lineTo(10.5, 7.5);
        folder.quadTo(10.5, 9.5, 8.5, 9.5);
        folder.lineTo(-8.5, 9.5);
        folder.quadTo(-10.5, 9.5, -10.5, 7.5);
        folder.closeSubpath();
        p.drawPath(folder);
        drawPlus(p, {0, 2}, 4);
        break;
    }
    case Glyph::Remove: {
        // A waste bin: entries leave the list.
        p.drawLine(QPointF(-10, -6.5), QPointF(10, -6.5));
        QPainterPath handle;
        handle.moveTo(-4, -6.5);
        handle.lineTo(-4, -9);
        handle.quadTo(-4, -10.5, -2.5, -10.5);
        handle.lineTo(2.5, -10.5);
        handle.quadTo(4, -10.5, 4, -9);
        handle.lineTo(4, -6.5);
        p.drawPath(handle);
        QPainterPath bin;
        bin.moveTo(-7.5, -6.5);
        bin.lineTo(-6.5, 9);
        bin.quadTo(-6.4, 10.8, -4.6, 10.8);
        bin.lineTo(4.6, 10.8);
        bin.quadTo(6.4, 10.8, 6.5, 9);
        bin.lineTo(7.5, -6.5);
        p.drawPath(bin);
        p.drawLine(QPointF(-2.3, -2.5), QPointF(-2.1, 6.5));
        p.drawLine(QPointF(2.3, -2.5), QPointF(2.1, 6.5));
        break;
    }
    case Glyph::Setting: {
        // A gear with eight teeth and a round hole.
        constexpr int kTeeth = 8;
        constexpr double kOuter = 10.5;
        constexpr double kInner = 7.6;
        QPainterPath gear;
        for (int i = 0; i < kTeeth; ++i) {
            const double step = 2 * std::numbers::pi / kTeeth;
            const double middle = i * step - std::numbers::pi / 2;
            const double toothHalf = step * 0.19;
            const double rootHalf = step * 0.31;
            const double angles[] = {middle - rootHalf, middle - toothHalf, middle + toothHalf,
                                     middle + rootHalf};
            const double radii[] = {kInner, kOuter, kOuter, kInner};
            for (int k = 0; k < 4; ++k) {
                const QPointF point(radii[k] * std::cos(angles[k]), radii[k] * std::sin(angles[k]));
                if (i == 0 && k == 0)
                    gear.moveTo(point);
                else
                    gear.lineTo(point);
            }
        }
        gear.closeSubpath();
        p.drawPath(gear);
        p.drawEllipse(QPointF(0, 0), 3.3, 3.3);
        break;
    }
    case Glyph::Help: {
        // A question mark in a ring.
        p.drawEllipse(QPointF(0, 0), 10.5, 10.5);
        QPainterPath mark;
        mark.moveTo(-3.4, -3.2);
        mark.cubicTo(-3.4, -7.6, 3.6, -7.6, 3.6, -3.4);
        mark.cubicTo(3.6, -0.6, 0, -0.4, 0, 2.4);
        p.drawPath(mark);
        p.setBrush(colour);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(0, 6.2), 1.35, 1.35);
        break;
    }
    case Glyph::Exit: {
        // The power symbol: an open ring with a bar through its gap.
        const QRectF ring(-9.5, -8.5, 19, 19);
        QPainterPath arc;
        arc.arcMoveTo(ring, 55);
        arc.arcTo(ring, 55, -290);
        p.drawPath(arc);
        p.drawLine(QPointF(0, -11), QPointF(0, 0.5));
        break;
    }
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// The program's mark: a waveform cut into three pieces by two segment marks.

void drawMark(QPainter& p, const QRectF& box, bool withTile) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    const double s = box.width() / 256.0;
    p.scale(s, s);

    if (withTile) {
        QLinearGradient tile(0, 0, 0, 256);
        tile.setColorAt(0, QColor(0x2b, 0x3a, 0x52));
        tile.setColorAt(1, QColor(0x12, 0x1a, 0x27));
        p.setPen(Qt::NoPen);
        p.setBrush(tile);
        p.drawRoundedRect(QRectF(8, 8, 240, 240), 54, 54);
        // A faint light edge on the upper rim gives the tile some depth.
        QLinearGradient rim(0, 8, 0, 248);
        rim.setColorAt(0, QColor(255, 255, 255, 60));
        rim.setColorAt(0.5, QColor(255, 255, 255, 0));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QBrush(rim), 3.0 / std::max(s, 0.4)));
        p.drawRoundedRect(QRectF(9.5, 9.5, 237, 237), 52.5, 52.5);
    }

    // Nine bars in three pieces; heights are a fraction of the full swing.
    const double heights[] = {0.36, 0.72, 0.50, 0.92, 0.62, 1.00, 0.56, 0.80, 0.40};
    constexpr double kBar = 12.0;
    constexpr double kGap = 7.0;
    constexpr double kCutGap = 27.0;
    constexpr double kSwing = 150.0;
    const double total = 9 * kBar + 6 * kGap + 2 * kCutGap;
    double x = 128.0 - total / 2.0;
    QLinearGradient wave(0, 128 - kSwing / 2, 0, 128 + kSwing / 2);
    wave.setColorAt(0, QColor(0x4d, 0xe0, 0xe8));
    wave.setColorAt(1, QColor(0x3a, 0x78, 0xf6));
    std::vector<double> cuts;
    p.setPen(Qt::NoPen);
    p.setBrush(wave);
    for (int i = 0; i < 9; ++i) {
        const double h = std::max(kBar, heights[i] * kSwing);
        p.drawRoundedRect(QRectF(x, 128 - h / 2, kBar, h), kBar / 2, kBar / 2);
        x += kBar;
        if (i == 2 || i == 5) {
            cuts.push_back(x + kCutGap / 2);
            x += kCutGap;
        } else {
            x += kGap;
        }
    }

    // The segment marks: a thin line with a small flag at its top, in the warm accent colour.
    for (double cx : cuts) {
        p.setPen(Qt::NoPen);
        p.setBrush(kCut);
        p.drawRoundedRect(QRectF(cx - 3, 58, 6, 152), 3, 3);
        QPainterPath flag;
        flag.moveTo(cx - 11, 46);
        flag.lineTo(cx + 11, 46);
        flag.lineTo(cx, 62);
        flag.closeSubpath();
        p.drawPath(flag);
    }
    p.restore();
}

// ---------------------------------------------------------------------------------------------
// The main window's skin.

enum class Look { Normal, Highlighted };

// What the large image in the lower right says: Convert while the window waits, Stop while a
// run goes on.
enum class Face { Convert, Stop };

// The Stop face's red, in the same light-to-dark manner as the accent blue.
const QColor kStopLight(0xf0, 0x6a, 0x5c);
const QColor kStopDark(0xcc, 0x3b, 0x2e);
const QColor kStopEdge(0xb0, 0x2e, 0x22);

// The highlight of a toolbar button stays inside the button's hover picture, a little inset,
// so that the hover picture's edges match the background around it exactly.
QRectF hoverRect(const HoverImage& b) {
    const QPoint corner = twipsCorner(b.place.left, b.place.top);
    return QRectF(corner, QSize(b.hoverWidth, b.hoverHeight));
}

void drawToolbarButton(QPainter& p, const Fonts& fonts, const layout::ToolbarEntry& t, Look look) {
    const QRectF hover = hoverRect(t.image);
    const double cx = hover.center().x();
    if (look == Look::Highlighted) {
        const QRectF pill = hover.adjusted(2, 2, -2, -2);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient glow(QPointF(cx, pill.top() + 20), pill.width() * 0.75);
        glow.setColorAt(0, QColor(90, 150, 255, 70));
        glow.setColorAt(1, QColor(90, 150, 255, 18));
        p.setBrush(glow);
        p.setPen(QPen(QColor(120, 170, 255, 150), 1.0));
        p.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), 7, 7);
        p.restore();
    }
    const bool lit = look == Look::Highlighted;
    drawGlyph(p, glyphOf(t.command), QPointF(cx, 21.5), 24, lit ? kIconHover : kIconNormal);
    drawText(p, font(fonts, 11, Weight::Regular), lit ? QColor(Qt::white) : kLabelNormal, cx, 49.5,
             QString::fromLatin1(t.image.caption), Align::Centre);
}

void drawConvertButton(QPainter& p, const Fonts& fonts, Look look, Face shown) {
    const QRectF hover = hoverRect(layout::kImgConvert);
    const QRectF face = hover.adjusted(4, 4, -4, -4);
    const bool lit = look == Look::Highlighted;
    const bool stop = shown == Face::Stop;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);

    // Soft shadow under the face; in the highlighted look it turns into a blue glow. Both fade
    // out inside the hover picture so that its edges meet the background without a seam.
    for (int i = 4; i >= 1; --i) {
        const QColor c = stop ? (lit ? QColor(255, 90, 70, 26) : QColor(80, 30, 20, 12))
                              : (lit ? QColor(60, 130, 255, 26) : QColor(20, 40, 80, 12));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(face.adjusted(-i + 0.5, -i + 1.5, i - 0.5, i - 0.5), 11 + i, 11 + i);
    }

    QLinearGradient fill(face.topLeft(), face.bottomLeft());
    if (stop) {
        fill.setColorAt(0, lit ? QColor(0xff, 0x84, 0x76) : kStopLight);
        fill.setColorAt(1, lit ? QColor(0xe6, 0x4a, 0x3c) : kStopDark);
    } else {
        fill.setColorAt(0, lit ? QColor(0x66, 0xaa, 0xff) : kAccentLight);
        fill.setColorAt(1, lit ? QColor(0x2f, 0x74, 0xf0) : kAccentDark);
    }
    p.setBrush(fill);
    if (stop) {
        p.setPen(QPen(lit ? QColor(0xc8, 0x36, 0x2a) : kStopEdge, 1.0));
    } else {
        p.setPen(QPen(lit ? QColor(0x1d, 0x5a, 0xd0) : QColor(0x1a, 0x52, 0xbb), 1.0));
    }
    p.drawRoundedRect(face.adjusted(0.5, 0.5, -0.5, -0.5), 11, 11);

    // A gloss on the upper half.
    QLinearGradient gloss(face.topLeft(), QPointF(face.left(), face.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, lit ? 70 : 50));
    gloss.setColorAt(1, QColor(255, 255, 255, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(face.adjusted(1.5, 1.5, -1.5, -face.height() / 2), 10, 10);

    // The disc with its sign (play, or a square for stop) and the word, centred together on
    // the face.
    const QFont wordFont = font(fonts, 22, Weight::Bold);
    const QString word = stop ? QStringLiteral("Stop") : QStringLiteral("Convert");
    constexpr double kDiscRadius = 21;
    constexpr double kSpacing = 11;
    const double groupWidth =
        2 * kDiscRadius + kSpacing + QFontMetricsF(wordFont).horizontalAdvance(word);
    const double groupLeft = std::round(face.center().x() - groupWidth / 2);
    const QPointF disc(groupLeft + kDiscRadius, face.center().y());
    p.setBrush(QColor(255, 255, 255, lit ? 255 : 240));
    p.drawEllipse(disc, kDiscRadius, kDiscRadius);
    QPainterPath sign;
    if (stop) {
        sign.addRoundedRect(QRectF(disc.x() - 8.5, disc.y() - 8.5, 17, 17), 2.5, 2.5);
        p.setBrush(lit ? QColor(0xe6, 0x4a, 0x3c) : kStopDark);
    } else {
        sign.moveTo(disc.x() - 6, disc.y() - 10);
        sign.lineTo(disc.x() + 11, disc.y());
        sign.lineTo(disc.x() - 6, disc.y() + 10);
        sign.closeSubpath();
        p.setBrush(lit ? kAccent : kAccentDark);
    }
    p.drawPath(sign);
    p.restore();

    drawText(p, wordFont, Qt::white, disc.x() + kDiscRadius + kSpacing, face.center().y() + 8, word,
             Align::Left);
}

// Whether the captions of the settings are painted into the skin. The window draws them as
// labels of its own; painted, they show the skin as it was before, for a comparison by pixels.
enum class Captions { Left, Painted };

QFont captionFont(const Fonts& fonts, layout::CaptionStyle style) {
    return style == layout::CaptionStyle::Heading
               ? font(fonts, layout::kHeadingPixels, Weight::Bold)
               : font(fonts, layout::kCaptionPixels, Weight::Condensed);
}

QImage drawSkin(const Fonts& fonts, Look look, std::vector<Caption>* captions,
                Face word = Face::Convert, Captions painted = Captions::Left) {
    QImage image(kSkinSize, QImage::Format_RGB32);
    image.fill(kBody);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    const double w = kClientSize.width();
    const double h = kClientSize.height();

    // Header with the toolbar.
    QLinearGradient header(0, 0, 0, kHeaderHeight);
    header.setColorAt(0, kHeaderTop);
    header.setColorAt(1, kHeaderBottom);
    p.fillRect(QRectF(0, 0, w, kHeaderHeight), header);
    p.fillRect(QRectF(0, kHeaderHeight - 1, w, 1), kHeaderLine);

    // The settings column on the right.
    p.fillRect(QRectF(kSidebarLeft, kHeaderHeight, w - kSidebarLeft, h - kHeaderHeight), kSidebar);
    p.fillRect(QRectF(kSidebarLeft, kHeaderHeight, 1, h - kHeaderHeight), kSidebarEdge);

    for (const layout::ToolbarEntry& t : layout::kToolbar)
        drawToolbarButton(p, fonts, t, look);

    // A thin divider between the file commands and the program commands.
    p.fillRect(QRectF(236, 18, 1, 32), QColor(255, 255, 255, 28));

    // The name, right-aligned with the settings column.
    const double markSize = 40;
    const QFont nameFont = font(fonts, 24, Weight::Bold);
    const QFont tagFont = font(fonts, 10, Weight::Regular);
    const QString name = QStringLiteral("Sonvark");
    const QString tag = QStringLiteral("Audio converter & splitter");
    const double textWidth = std::max(QFontMetricsF(nameFont).horizontalAdvance(name),
                                      QFontMetricsF(tagFont).horizontalAdvance(tag));
    const double right = kOutputFormat.right();
    const double textLeft = right - textWidth;
    drawMark(p, QRectF(textLeft - markSize - 9, 15, markSize, markSize), true);
    drawText(p, nameFont, Qt::white, textLeft, 38, name, Align::Left);
    drawText(p, tagFont, QColor(0x8f, 0x9d, 0xb0), textLeft + 1, 53, tag, Align::Left);

    // The captions the window draws over the skin: measured always, so that the layout check
    // sees where they will lie, painted only on request.
    std::vector<Caption> placed;
    for (const layout::SkinCaption& c : layout::kSkinCaptions) {
        const QFont f = captionFont(fonts, c.style);
        const QString text = QString::fromLatin1(c.text);
        const QColor colour =
            QColor::fromRgb(c.style == layout::CaptionStyle::Heading ? layout::kHeadingColour
                                                                     : layout::kCaptionColour);
        if (painted == Captions::Painted) {
            placed.push_back({text, drawText(p, f, colour, c.left, c.baseline, text, Align::Left)});
        } else {
            const QFontMetricsF metrics(f);
            placed.push_back({text, QRectF(std::round(c.left), c.baseline - metrics.ascent(),
                                           metrics.horizontalAdvance(text),
                                           metrics.ascent() + metrics.descent())});
        }
    }

    // The file list: a white card whose inside the list view covers.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 3; i >= 1; --i) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 40, 70, 10));
        p.drawRoundedRect(kFileList.adjusted(-1 - i, -1 - i + 1, 1 + i, 1 + i + 1), 3 + i, 3 + i);
    }
    p.setBrush(Qt::white);
    p.setPen(QPen(kCardEdge, 1.0));
    p.drawRoundedRect(kFileList.adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
    p.restore();

    // The progress frame; the program draws the bar itself inside the inner rectangle.
    const QRect bar(std::lround(kProgressBar.left()), std::lround(kProgressBar.top()),
                    std::lround(kProgressBar.width()), std::lround(kProgressBar.height()));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(kTrack);
    p.setPen(QPen(kCardEdge, 1.0));
    p.drawRoundedRect(QRectF(bar).adjusted(-2.5, -2.5, 2.5, 2.5), 4, 4);
    p.restore();

    drawConvertButton(p, fonts, look, word);

    drawOutline(p, kClientSize, kCornerRadius, kOutline);
    p.end();
    cutShape(image, kClientSize, kCornerRadius);
    if (captions != nullptr)
        *captions = placed;
    return image;
}

// ---------------------------------------------------------------------------------------------
// The options dialog's background: the same light surface, with a footer band for the buttons.

QImage drawOptions() {
    QImage image(kOptionsSize, QImage::Format_RGB32);
    image.fill(kBody);
    QPainter p(&image);
    const double w = kOptionsSize.width();
    const double h = kOptionsSize.height();

    // A thin accent band along the top ties the dialog to the main window's header.
    QLinearGradient band(0, 0, w, 0);
    band.setColorAt(0, kAccentDark);
    band.setColorAt(1, kAccentLight);
    p.fillRect(QRectF(0, 0, w, 3), band);

    const double footerTop = std::round(kOptionsOk.top()) - 8;
    p.fillRect(QRectF(0, footerTop, w, h - footerTop), kSidebar);
    p.fillRect(QRectF(0, footerTop, w, 1), kSidebarEdge);

    // A small bell beside the reminder choice, in the quiet caption colour.
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF bell(kOptionsCombo.right() + 14, kOptionsCombo.center().y() - 1);
    QPen pen(QColor(0x8a, 0x97, 0xa8), 1.4);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    QPainterPath body;
    body.moveTo(bell.x() - 6, bell.y() + 4);
    body.cubicTo(bell.x() - 4.5, bell.y() + 2, bell.x() - 5, bell.y() - 7, bell.x(), bell.y() - 7);
    body.cubicTo(bell.x() + 5, bell.y() - 7, bell.x() + 4.5, bell.y() + 2, bell.x() + 6,
                 bell.y() + 4);
    body.closeSubpath();
    p.drawPath(body);
    p.drawLine(QPointF(bell.x(), bell.y() - 7), QPointF(bell.x(), bell.y() - 8.5));
    p.drawArc(QRectF(bell.x() - 2, bell.y() + 4.5, 4, 3.5), 180 * 16, 180 * 16);

    drawOutline(p, kOptionsSize, kCornerRadius, kOutline);
    p.end();
    cutShape(image, kOptionsSize, kCornerRadius);
    return image;
}

// ---------------------------------------------------------------------------------------------
// The hand pointer: two colours, black outline and white fill, hot spot at the fingertip
// (column 6, row 0). Drawn pixel by pixel because a pointer this small only looks crisp when
// every pixel is chosen.

QImage drawHandCursor() {
    static const char* const kRows[] = {
        ".....XXX",
        "....XoooX",
        "....XoooX",
        "....XoooX",
        "....XoooX",
        "....XoooX",
        "....XoooXXXX",
        "....XoooXoooXXXX",
        "....XoooXoooXoooXXX",
        "....XoooXoooXoooXooX",
        ".XX.XoooXoooXoooXooX",
        "XooXXoooXoooXoooXooX",
        "XoooXooooooooooooooX",
        "XooooooooooooooooooX",
        ".XoooooooooooooooooX",
        ".XoooooooooooooooooX",
        "..XooooooooooooooooX",
        "..XoooooooooooooooX",
        "...XooooooooooooooX",
        "....XooooooooooooX",
        "....XooooooooooooX",
        "....XXXXXXXXXXXXXX",
        "....XooooooooooooX",
        "....XooooooooooooX",
        "....XXXXXXXXXXXXXX",
    };
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    int row = 0;
    for (const char* line : kRows) {
        for (int col = 0; line[col] != '\0'; ++col) {
            if (line[col] == 'X')
                image.setPixelColor(col, row, Qt::black);
            else if (line[col] == 'o')
                image.setPixelColor(col, row, Qt::white);
        }
        ++row;
    }
    return image;
}

QImage drawIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    drawMark(p, QRectF(0, 0, size, size), true);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------------------------
// The reminder sound: three soft bell-like notes rising (E5, G#5, B5), each a sine with a
// touch of its octave, a short attack and an exponential decay. 44100 Hz, 16-bit mono PCM.

QByteArray makeChime() {
    constexpr int kRate = 44100;
    constexpr double kLength = 0.85;
    const int frames = static_cast<int>(kRate * kLength);
    struct Note {
        double start;
        double frequency;
        double level;
    };
    const Note notes[] = {{0.00, 659.26, 0.34}, {0.13, 830.61, 0.30}, {0.26, 987.77, 0.30}};
    std::vector<double> mix(frames, 0.0);
    for (const Note& n : notes) {
        const int first = static_cast<int>(n.start * kRate);
        for (int i = first; i < frames; ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            const double attack = std::min(1.0, t / 0.006);
            const double decay = std::exp(-t / 0.20);
            const double phase = 2 * std::numbers::pi * n.frequency * t;
            const double tone = std::sin(phase) + 0.18 * std::sin(2 * phase) * std::exp(-t / 0.06);
            mix[i] += n.level * attack * decay * tone;
        }
    }
    // A short fade at the very end so the last sample is silence and no click is heard.
    const int fade = kRate / 20;
    for (int i = 0; i < fade; ++i)
        mix[frames - 1 - i] *= static_cast<double>(i) / fade;

    QByteArray pcm;
    pcm.reserve(frames * 2);
    for (double v : mix) {
        const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32000));
        pcm.append(static_cast<char>(s & 0xff));
        pcm.append(static_cast<char>((s >> 8) & 0xff));
    }

    auto u32 = [](QByteArray& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.append(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [](QByteArray& out, std::uint16_t v) {
        out.append(static_cast<char>(v & 0xff));
        out.append(static_cast<char>((v >> 8) & 0xff));
    };
    QByteArray wav;
    wav.append("RIFF");
    u32(wav, 36 + static_cast<std::uint32_t>(pcm.size()));
    wav.append("WAVEfmt ");
    u32(wav, 16);
    u16(wav, 1); // PCM
    u16(wav, 1); // mono
    u32(wav, kRate);
    u32(wav, kRate * 2); // bytes per second
    u16(wav, 2);         // bytes per frame
    u16(wav, 16);        // bits per sample
    wav.append("data");
    u32(wav, static_cast<std::uint32_t>(pcm.size()));
    wav.append(pcm);
    return wav;
}

// ---------------------------------------------------------------------------------------------
// Output.

bool save(const QImage& image, const QDir& dir, const QString& name, int quality = -1) {
    QImageWriter writer(dir.filePath(name));
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image)) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(dir.filePath(name)),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

bool saveBytes(const QByteArray& bytes, const QDir& dir, const QString& name) {
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

QByteArray resourceFile(const QStringList& names) {
    QByteArray out;
    QTextStream s(&out);
    s << "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n  <qresource prefix=\"/\">\n";
    for (const QString& name : names)
        s << "    <file alias=\"" << name << "\">" << name << "</file>\n";
    s << "  </qresource>\n</RCC>\n";
    s.flush();
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    // "--with-captions" paints the captions into the background as it was before the window
    // drew them, for a comparison by pixels; it is never kept as the program's picture.
    const bool withCaptions = argc > 1 && QString::fromLatin1(argv[1]) == "--with-captions";
    const int folderArgument = withCaptions ? 2 : 1;
    const QString target = argc > folderArgument ? QString::fromLocal8Bit(argv[folderArgument])
                                                 : QStringLiteral(SONVARK_ASSETS_DIR);
    QDir dir(target);
    if (!dir.exists() && !QDir().mkpath(target)) {
        std::fprintf(stderr, "artgen: cannot create %s\n", qPrintable(target));
        return 1;
    }

    const Fonts fonts = loadFonts();
    bool ok = true;
    QStringList pictures;
    auto picture = [&](const QImage& image, const QString& name, int quality = -1) {
        ok = save(image, dir, name, quality) && ok;
        pictures << name;
    };

    std::vector<Caption> captions;
    const QImage normal = drawSkin(fonts, Look::Normal, &captions, Face::Convert,
                                   withCaptions ? Captions::Painted : Captions::Left);
    const QImage lit = drawSkin(fonts, Look::Highlighted, nullptr);
    const std::vector<QRectF> controls = {kFileList,
                                          kOutputFormat,
                                          kBitrate,
                                          kSampleRate,
                                          kChannels,
                                          kSplitLength,
                                          kSplitUnit,
                                          kOutputPath,
                                          kBrowse,
                                          kProgressBar,
                                          twips(layout::kImgConvert.place)};
    if (!checkCaptions(captions, controls, QRectF(QPointF(0, 0), kClientSize)))
        ok = false;

    picture(normal, QStringLiteral("background.png"));
    for (const layout::ToolbarEntry& t : layout::kToolbar) {
        const QRect r = hoverRect(t.image).toRect();
        picture(lit.copy(r), QString::fromLatin1(t.image.hoverPicture), 95);
    }
    picture(lit.copy(hoverRect(layout::kImgConvert).toRect()),
            QString::fromLatin1(layout::kImgConvert.hoverPicture), 95);

    // The Stop button's two pictures, cut from skins with the Stop face at the start image's
    // place.
    const QRect stopPlace = hoverRect(layout::kImgStop).toRect();
    picture(drawSkin(fonts, Look::Normal, nullptr, Face::Stop).copy(stopPlace),
            QString::fromLatin1(layout::kStopPicture), 95);
    picture(drawSkin(fonts, Look::Highlighted, nullptr, Face::Stop).copy(stopPlace),
            QString::fromLatin1(layout::kImgStop.hoverPicture), 95);

    picture(drawOptions(), QStringLiteral("options_background.png"));
    picture(drawHandCursor(), QStringLiteral("hand_cursor.png"));
    picture(drawIcon(256), QStringLiteral("icon.png"));
    picture(drawIcon(48), QStringLiteral("icon_48.png"));

    ok = saveBytes(resourceFile(pictures), dir, QStringLiteral("sonvark.qrc")) && ok;
    ok = saveBytes(makeChime(), dir, QStringLiteral("sound.wav")) && ok;

    std::printf("artgen: wrote %lld pictures, sonvark.qrc and sound.wav to %s\n",
                static_cast<long long>(pictures.size()), qPrintable(dir.absolutePath()));
    return ok ? 0 : 1;
}
