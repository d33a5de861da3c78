/*
 * Tests ColourKey, which cuts holes where a picture is exact magenta, qRgb(255, 0, 255).
 * visibleRegion gives the picture's non-magenta pixels, and applyTo sets that region as a widget's
 * mask. Colours one step off magenta in any channel stay visible, and an alpha channel does not
 * change the keying. Window area the picture does not cover stays inside the mask.
 */
#include "chrome/gui/ColourKey.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace sonvark::chrome {
namespace {

// A 6 x 4 picture: magenta in a few places, and colours a hair away from magenta elsewhere,
// which must stay visible.
QImage fixturePicture() {
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(qRgb(40, 80, 120));
    picture.setPixel(0, 0, qRgb(255, 0, 255));
    picture.setPixel(5, 0, qRgb(255, 0, 255));
    picture.setPixel(2, 1, qRgb(255, 0, 255));
    picture.setPixel(3, 1, qRgb(254, 0, 255));
    picture.setPixel(4, 2, qRgb(255, 1, 255));
    picture.setPixel(1, 3, qRgb(255, 0, 254));
    picture.setPixel(5, 3, qRgb(255, 0, 255));
    return picture;
}

TEST(ColourKeyTest, ExactlyTheMagentaPixelsAreLeftOut) {
    const QImage picture = fixturePicture();
    const QRegion visible = ColourKey::visibleRegion(picture);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const bool magenta = picture.pixel(x, y) == qRgb(255, 0, 255);
            // Every pixel of the 6 by 4 picture is checked, so both a missed magenta pixel and a
            // wrongly dropped near-magenta one show up.
            EXPECT_EQ(visible.contains(QPoint(x, y)), !magenta) << x << "," << y;
        }
    }
    // Point (6, 0) is one past the picture's last column.
    EXPECT_FALSE(visible.contains(QPoint(6, 0))) << "nothing beyond the picture";
}

TEST(ColourKeyTest, APictureWithAnAlphaChannelIsKeyedOnItsColour) {
    QImage picture = fixturePicture().convertToFormat(QImage::Format_ARGB32);
    const QRegion visible = ColourKey::visibleRegion(picture);
    EXPECT_FALSE(visible.contains(QPoint(0, 0)));
    EXPECT_TRUE(visible.contains(QPoint(1, 0)));
}

TEST(ColourKeyTest, TheWindowIsMaskedWhereItsPictureIsMagentaAndKeepsWhatThePictureMisses) {
    QWidget window;
    window.resize(8, 4);
    ColourKey::applyTo(window, fixturePicture());
    const QRegion mask = window.mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0)));
    EXPECT_FALSE(mask.contains(QPoint(2, 1)));
    EXPECT_TRUE(mask.contains(QPoint(1, 1)));
    EXPECT_TRUE(mask.contains(QPoint(3, 1)));
    // The window is 8 wide and the picture 6, so columns 6 and 7 fall outside the picture and stay
    // in the mask.
    EXPECT_TRUE(mask.contains(QPoint(7, 0))) << "the part the picture does not cover";
}

TEST(ColourKeyTest, WithoutAPictureTheWindowStaysWhole) {
    QWidget window;
    window.resize(8, 4);
    ColourKey::applyTo(window, QImage());
    // An empty mask region means no mask is set, so the whole window is shown.
    EXPECT_TRUE(window.mask().isEmpty());
}

} // namespace
} // namespace sonvark::chrome
