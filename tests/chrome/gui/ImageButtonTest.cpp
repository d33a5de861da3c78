#include "chrome/gui/ImageButton.h"
#include "chrome/gui/HandCursor.h"

#include <QApplication>
#include <QMouseEvent>
#include <gtest/gtest.h>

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
    sendMouse(image, QEvent::MouseButtonRelease, {50, 50}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(counts.clicks, 1);
}

TEST_F(ImageButtonTest, AReleaseOutsideOrWithoutAPressIsNoClick) {
    sendMouse(image, QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton, Qt::LeftButton);
    sendMouse(image, QEvent::MouseButtonRelease, {90, 5}, Qt::LeftButton, Qt::NoButton);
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

TEST(HandCursorTest, ThePointerPictureGetsItsHotSpotAtTheFingertip) {
    QPixmap hand(32, 32);
    hand.fill(Qt::white);
    const QCursor cursor = HandCursor::fromPicture(hand);
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 0));
}

TEST(HandCursorTest, WithoutThePictureTheSystemsPointingHandStandsIn) {
    EXPECT_EQ(HandCursor::fromPicture(QPixmap()).shape(), Qt::PointingHandCursor);
}

} // namespace
} // namespace sonvark::chrome
