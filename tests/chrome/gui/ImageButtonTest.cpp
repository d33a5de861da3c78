/*
 * Tests ImageButton's signals and looks with events sent straight to it, plus HandCursor's cursor
 * built from a picture. mouseMoved fires on each move with or without a button held. pressed fires
 * on a press, and clicked only when a release lands inside after a press. Space, Return and keypad
 * Enter emit both pressed and clicked. A disabled button emits nothing. The focus test needs a
 * shown, active window, because it reads the drawn pixels.
 */
#include "chrome/gui/ImageButton.h"
#include "chrome/gui/HandCursor.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

namespace sonvark::chrome {
namespace {

void sendMouse(QWidget& target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(pos), QPointF(target.mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

struct Counts {
    int moves = 0;
    int presses = 0;
    int clicks = 0;
};

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        image.setGeometry(0, 0, 60, 60);
        // Each signal only bumps its counter, so the tests read emitted counts directly.
        QObject::connect(&image, &ImageButton::mouseMoved, [this] { ++counts.moves; });
        QObject::connect(&image, &ImageButton::pressed, [this] { ++counts.presses; });
        QObject::connect(&image, &ImageButton::clicked, [this] { ++counts.clicks; });
    }

    ImageButton image;
    Counts counts;
};

TEST_F(ImageButtonTest, ReportsMovesWithAndWithoutAButtonHeld) {
    sendMouse(image, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    sendMouse(image, QEvent::MouseMove, {6, 5}, Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(counts.moves, 2);
}

TEST_F(ImageButtonTest, AClickIsAPressReleasedInside) {
    sendMouse(image, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(counts.presses, 1);
    EXPECT_EQ(counts.clicks, 0) << "the press alone is no click";
    // (50, 50) is still inside the 60 by 60 button, so the release ends the press as a click even
    // though the pointer moved.
    sendMouse(image, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(counts.clicks, 1);
}

TEST_F(ImageButtonTest, AReleaseOutsideOrWithoutAPressIsNoClick) {
    sendMouse(image, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(image, QEvent::MouseButtonRelease, {90, 5}, Qt::LeftButton, Qt::NoButton);
    // The earlier release already ended the press, so this release has no press to complete.
    sendMouse(image, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(counts.presses, 1);
    EXPECT_EQ(counts.clicks, 0);
}

TEST_F(ImageButtonTest, ADisabledImageReportsNothing) {
    image.setEnabled(false);
    sendMouse(image, QEvent::MouseMove, {5, 5}, Qt::NoButton, Qt::NoButton);
    sendMouse(image, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(image, QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(counts.moves, 0);
    EXPECT_EQ(counts.presses, 0);
    EXPECT_EQ(counts.clicks, 0);
}

TEST_F(ImageButtonTest, PictureCanBeSetAndEmptied) {
    EXPECT_FALSE(image.hasPicture()) << "an image starts in its normal look";
    QPixmap picture(48, 57);
    picture.fill(Qt::green);
    image.setPicture(picture);
    EXPECT_TRUE(image.hasPicture());
    EXPECT_EQ(image.picture().size(), QSize(48, 57));
    image.clearPicture();
    EXPECT_FALSE(image.hasPicture());
}

TEST_F(ImageButtonTest, SpaceEnterAndReturnClickItOnce) {
    struct KeyCase {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool autoRepeat;
        int clicks;
    };
    const std::vector<KeyCase> cases = {
        {"Space", Qt::Key_Space, Qt::NoModifier, false, 1},
        {"Return", Qt::Key_Return, Qt::NoModifier, false, 1},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, false, 1},
        {"a held Space repeating", Qt::Key_Space, Qt::NoModifier, true, 0},
        {"Ctrl+Return, a window's key", Qt::Key_Return, Qt::ControlModifier, false, 0},
        {"a letter", Qt::Key_A, Qt::NoModifier, false, 0},
    };
    for (const KeyCase& c : cases) {
        // Counters are reset so that each key case is counted on its own.
        counts = {};
        QKeyEvent key(QEvent::KeyPress, c.key, c.modifiers, QString(), c.autoRepeat);
        QApplication::sendEvent(&image, &key);
        EXPECT_EQ(counts.clicks, c.clicks) << c.name;
        EXPECT_EQ(counts.presses, c.clicks) << c.name << ": the skin sees a press as for a click";
    }
}

TEST_F(ImageButtonTest, ActivatingClicksOnlyAnEnabledImage) {
    // activate clicks an enabled image as a key would.
    image.activate();
    EXPECT_EQ(counts.clicks, 1);
    image.setEnabled(false);
    image.activate();
    EXPECT_EQ(counts.clicks, 1) << "a disabled image is no button for the keys either";
}

// The focus mark is drawn in its colour while the image has the focus, and nothing of it is
// left once the focus has gone; a mouse click does not take the focus.
TEST(ImageButtonFocusTest, TheFocusMarkShowsOnlyWhileTheImageHasTheFocus) {
    QWidget window;
    window.resize(120, 100);
    window.setAutoFillBackground(true);
    QPalette dark = window.palette();
    dark.setColor(QPalette::Window, QColor(0x22, 0x2d, 0x3e));
    window.setPalette(dark);
    // The window's first control takes the focus when the window comes up.
    auto* box = new QLineEdit(&window);
    box->setGeometry(70, 10, 40, 20);
    auto* image = new ImageButton(&window);
    image->setGeometry(10, 10, 48, 57);
    const QColor mark(0x8c, 0xc0, 0xff);
    image->setFocusMarkColour(mark);
    window.show();
    window.activateWindow();
    // Events are pumped in 20 ms slices for up to 20 seconds until the window is active; focus and
    // drawing checks mean nothing before that.
    const QDeadlineTimer bound(20000);
    while (QApplication::activeWindow() != &window && !bound.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(QApplication::activeWindow(), &window);
    const auto markPixels = [&] {
        // Only the image's rectangle is grabbed, and pixels exactly matching the mark colour are
        // counted. The background's different colour keeps it out of the count.
        const QImage shown = window.grab(image->geometry()).toImage();
        int count = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                count += shown.pixelColor(x, y) == mark ? 1 : 0;
            }
        }
        return count;
    };

    ASSERT_TRUE(box->hasFocus());
    QTest::mouseClick(image, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_TRUE(box->hasFocus()) << "a click leaves the focus where it was";
    EXPECT_EQ(markPixels(), 0);

    // The focus is given as by the Tab key, the way the mark is meant to appear.
    image->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(image->hasFocus());
    // A dotted line round the whole image: more than one side's worth of dots.
    EXPECT_GT(markPixels(), 48);

    image->clearFocus();
    EXPECT_EQ(markPixels(), 0);
}

TEST(HandCursorTest, ThePointerPictureGetsItsHotSpotAtTheFingertip) {
    QPixmap hand(32, 32);
    hand.fill(Qt::white);
    const QCursor cursor = HandCursor::fromPicture(hand);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    // For this 32 by 32 picture the hot spot is expected at (6, 0), the fingertip, not at the
    // centre.
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 0));
}

TEST(HandCursorTest, WithoutThePictureTheSystemsPointingHandStandsIn) {
    // A null pixmap falls back to Qt's own pointing-hand shape.
    EXPECT_EQ(HandCursor::fromPicture(QPixmap()).shape(), Qt::PointingHandCursor);
}

} // namespace
} // namespace sonvark::chrome
