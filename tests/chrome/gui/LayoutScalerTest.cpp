/*
 * Checks how LayoutScaler turns a layout given in twips at the layout's own pixel density into
 * pixel geometry and fonts for the current screen. factorsForDpi gives one factor per axis from
 * the screen's dots per inch. twipsToPixels divides by fifteen. A scaler built from those factors
 * applies them to twips, and to a whole window's children and their fonts. The window tests build
 * a fixed-size window with nested controls in SetUp, scale it once, and compare each geometry and
 * point size with the worked arithmetic.
 */
#include "chrome/gui/LayoutScaler.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace sonvark::chrome {
namespace {

// Each factor is 96 divided by that axis's density, so 120 dpi gives 0.8, and the 144 by 96 case
// scales x by two thirds while y stays at 1.0.
TEST(LayoutScalerTest, FactorsFollowTheScreensPixelDensity) {
    struct Case {
        double dpiX, dpiY, fx, fy;
    };
    const Case cases[] = {{96, 96, 1.0, 1.0}, {120, 120, 0.8, 0.8}, {144, 96, 96.0 / 144, 1.0}};
    for (const auto& c : cases) {
        const ScaleFactors factors = LayoutScaler::factorsForDpi(c.dpiX, c.dpiY);
        EXPECT_DOUBLE_EQ(factors.fx, c.fx) << c.dpiX;
        EXPECT_DOUBLE_EQ(factors.fy, c.fy) << c.dpiY;
    }
}

// Each edge is divided by fifteen and rounded to the nearest pixel: 7230 / 15 = 482 exactly, while
// 40 / 15 = 2.67 becomes 3. A default ScaleFactors must match the plain conversion, so it acts as
// one on both axes.
TEST(LayoutScalerTest, TwipsBecomePixelsAtFifteenPerPixel) {
    struct Case {
        QRect twips;
        QRect pixels;
    };
    const Case cases[] = {
        {QRect(7230, 2340, 3105, 330), QRect(482, 156, 207, 22)},
        {QRect(285, 60, 720, 855), QRect(19, 4, 48, 57)},
        // 40 twips are 2.67 pixels and 1215 are 81.
        {QRect(1230, 40, 1020, 900), QRect(82, 3, 68, 60)},
        {QRect(5310, 1215, 285, 270), QRect(354, 81, 19, 18)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LayoutScaler::twipsToPixels(c.twips), c.pixels) << c.twips.x();
        EXPECT_EQ(LayoutScaler(ScaleFactors{}).scaledFromTwips(c.twips), c.pixels);
    }
}

// The factor is applied after the twip conversion and the result is rounded: 7230 / 15 = 482, and
// 482 × 0.8 = 385.6 becomes 386; 330 / 15 = 22, and 22 × 0.8 = 17.6 becomes 18.
TEST(LayoutScalerTest, ScaledTwipsAt120DpiAreFourFifthsOfTheLayout) {
    const LayoutScaler scaler(ScaleFactors{0.8, 0.8});
    EXPECT_EQ(scaler.scaledFromTwips(QRect(7230, 2340, 3105, 330)), QRect(386, 125, 166, 18));
    EXPECT_EQ(scaler.scaledFromTwips(QRect(1500, 3000, 750, 150)), QRect(80, 160, 40, 8));
}

// A window in the main window's manner: controls on it, a picture box holding a label, and
// the output folder box whose font is scaled by fy as well.
class ScaledWindowTest : public ::testing::Test {
protected:
    // The button and the label inherit the window's 9 points, while the combo and the folder box
    // set their own 10, so the font test can tell inherited fonts from set ones.
    void SetUp() override {
        window.setFixedSize(700, 450);
        window.setFont(QFont(QStringLiteral("Tahoma"), 9));

        combo = new QComboBox(&window);
        combo->setGeometry(480, 155, 205, 20);
        combo->setFont(QFont(QStringLiteral("Tahoma"), 10));

        folderBox = new QLineEdit(&window);
        folderBox->setGeometry(480, 290, 150, 25);
        folderBox->setFont(QFont(QStringLiteral("Tahoma"), 10));

        button = new QPushButton(QStringLiteral("Browse"), &window);
        button->setGeometry(640, 290, 50, 25);

        picText = new QFrame(&window);
        picText->setGeometry(150, 225, 165, 20);
        lblText = new QLabel(QStringLiteral("Drag && Drop Files Here"), picText);
        lblText->setGeometry(10, 0, 140, 15);
    }

    QWidget window;
    QComboBox* combo = nullptr;
    QLineEdit* folderBox = nullptr;
    QPushButton* button = nullptr;
    QFrame* picText = nullptr;
    QLabel* lblText = nullptr;
};

TEST_F(ScaledWindowTest, AtFourFifthsEveryControlAndTheWindowShrinkByFourFifths) {
    LayoutScaler(ScaleFactors{0.8, 0.8}).scaleWindow(window, folderBox);

    EXPECT_EQ(window.size(), QSize(560, 360));
    // A fixed window has equal minimum and maximum sizes, and both must follow the new 560 by 360.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "a fixed window stays fixed";
    EXPECT_EQ(combo->geometry(), QRect(384, 124, 164, 16));
    EXPECT_EQ(folderBox->geometry(), QRect(384, 232, 120, 20));
    EXPECT_EQ(button->geometry(), QRect(512, 232, 40, 20));
    EXPECT_EQ(picText->geometry(), QRect(120, 180, 132, 16));
    EXPECT_EQ(lblText->geometry(), QRect(8, 0, 112, 12)) << "a control inside a picture box";
}

TEST_F(ScaledWindowTest, FontsShrinkByFxAndTheOutputFolderFontByFxTimesFy) {
    LayoutScaler(ScaleFactors{0.8, 0.8}).scaleWindow(window, folderBox);

    // The combo's own 10 points times fx gives 8. The folder box named to scaleWindow gets 10 ×
    // 0.8 × 0.8 = 6.4. The button's inherited 9 points become 7.2.
    EXPECT_DOUBLE_EQ(combo->font().pointSizeF(), 8.0);
    EXPECT_DOUBLE_EQ(folderBox->font().pointSizeF(), 6.4);
    EXPECT_DOUBLE_EQ(button->font().pointSizeF(), 7.2);
    // The label inherits the picture box's font; it must not be shrunk a second time.
    EXPECT_DOUBLE_EQ(lblText->font().pointSizeF(), 7.2);
    EXPECT_DOUBLE_EQ(window.font().pointSizeF(), 9.0) << "the window's own font stays";
}

TEST_F(ScaledWindowTest, DifferentFactorsActOnTheirOwnAxes) {
    LayoutScaler(ScaleFactors{0.5, 2.0}).scaleWindow(window);

    // Widths follow fx = 0.5 and heights follow fy = 2.0, so the button at 640, 290 sized 50 by 25
    // lands at 320, 580 sized 25 by 50.
    EXPECT_EQ(window.size(), QSize(350, 900));
    EXPECT_EQ(button->geometry(), QRect(320, 580, 25, 50));
    EXPECT_DOUBLE_EQ(folderBox->font().pointSizeF(), 5.0) << "no second factor when unnamed";
}

TEST_F(ScaledWindowTest, AtTheLayoutsOwnDensityNothingMoves) {
    const QRect before = combo->geometry();
    LayoutScaler(ScaleFactors{}).scaleWindow(window, folderBox);
    EXPECT_EQ(window.size(), QSize(700, 450));
    EXPECT_EQ(combo->geometry(), before);
    EXPECT_DOUBLE_EQ(folderBox->font().pointSizeF(), 10.0);
}

} // namespace
} // namespace sonvark::chrome
