/*
 * Checks ButtonSkin, which puts hover pictures on ImageButtons as the mouse moves over them and
 * empties them on presses. The window is laid out like the main one, with six toolbar images and a
 * larger start image. Mouse events go straight to the widgets, so only the last test shows the
 * window. The tests cover which image is lit after moves between images, what a press on each kind
 * clears, clearAll, and a WindowDragger whose after-move steps empty the pictures and hide a drop
 * target.
 */
#include "chrome/gui/ButtonSkin.h"
#include "chrome/gui/ImageButton.h"
#include "chrome/gui/WindowDragger.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace sonvark::chrome {
namespace {

QPixmap solidPicture(int width, int height, Qt::GlobalColor colour) {
    QPixmap picture(width, height);
    picture.fill(colour);
    return picture;
}

void sendMouse(QWidget& target, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
    // The global position is mapped from the widget, so each event carries a matching local and
    // global point.
    QMouseEvent event(type, QPointF(pos), QPointF(target.mapToGlobal(pos)), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

void moveOver(QWidget& target, QPoint pos = {2, 2}) {
    sendMouse(target, QEvent::MouseMove, pos, Qt::NoButton, Qt::NoButton);
}

void pressOn(QWidget& target) {
    sendMouse(target, QEvent::MouseButtonPress, {2, 2}, Qt::LeftButton, Qt::LeftButton);
}

void releaseOn(QWidget& target) {
    sendMouse(target, QEvent::MouseButtonRelease, {2, 2}, Qt::LeftButton, Qt::NoButton);
}

// A window laid out like the main window's toolbar and start image, with the skin attached.
class ButtonSkinTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(720, 458);
        int left = 10;
        // The indices go left to right out of order, so a skin that paired pictures with images by
        // position rather than by the given index would fail. Qt::red plus the index gives each
        // hover picture its own colour.
        for (int index : {0, 6, 1, 2, 3, 4}) {
            auto* image = new ImageButton(&window);
            image->setGeometry(left, 3, 60, 60);
            left += 70;
            toolbar[index] = image;
            hover[index] = solidPicture(60, 60, Qt::GlobalColor(Qt::red + index));
            skin.addToolbarImage(index, *image, hover[index]);
        }
        convert = new ImageButton(&window);
        convert->setGeometry(492, 333, 187, 91);
        convertHover = solidPicture(185, 88, Qt::yellow);
        skin.setConvertImage(*convert, convertHover);
    }

    // The indices of the toolbar images that show a picture.
    std::vector<int> litToolbarImages() const {
        std::vector<int> lit;
        // The map runs in index order, so the result is sorted, for example {0, 1, 2, 3, 4, 6}
        // with all lit.
        for (const auto& [index, image] : toolbar) {
            if (image->hasPicture()) {
                lit.push_back(index);
            }
        }
        return lit;
    }

    QWidget window;
    ButtonSkin skin;
    std::map<int, ImageButton*> toolbar;
    std::map<int, QPixmap> hover;
    ImageButton* convert = nullptr;
    QPixmap convertHover;
};

TEST_F(ButtonSkinTest, MovingStraightFromOneToolbarImageToTheNextLightsOnlyTheNewOne) {
    moveOver(*toolbar[0]);
    EXPECT_EQ(litToolbarImages(), std::vector<int>{0});
    // Equal cache keys mean the image shows the same pixmap data as hover[0], not some other
    // picture of the same look.
    EXPECT_EQ(toolbar[0]->picture().cacheKey(), hover[0].cacheKey());

    moveOver(*toolbar[6]);
    EXPECT_EQ(litToolbarImages(), std::vector<int>{6});
    EXPECT_EQ(toolbar[6]->picture().cacheKey(), hover[6].cacheKey());

    moveOver(*toolbar[1]);
    EXPECT_EQ(litToolbarImages(), std::vector<int>{1});
}

TEST_F(ButtonSkinTest, EveryToolbarImageShowsTheHoverPictureOfItsOwnIndex) {
    for (const auto& [index, image] : toolbar) {
        moveOver(*image);
        EXPECT_EQ(image->picture().cacheKey(), hover[index].cacheKey()) << "index " << index;
    }
}

TEST_F(ButtonSkinTest, HoverOnTheStartImageLightsItAndLeavesTheToolbarAlone) {
    moveOver(*toolbar[2]);
    moveOver(*convert);
    EXPECT_EQ(convert->picture().cacheKey(), convertHover.cacheKey());
    // Moving onto the start image lights it but leaves the last lit toolbar image lit.
    EXPECT_EQ(litToolbarImages(), std::vector<int>{2});
}

TEST_F(ButtonSkinTest, PressOnAToolbarImageShowsTheWholeToolbarInItsNormalLook) {
    moveOver(*toolbar[3]);
    moveOver(*convert);
    // A press empties the whole toolbar but not the start image. Neither the release nor anything
    // else relights the image; only the next move over it does.
    pressOn(*toolbar[3]);
    EXPECT_TRUE(litToolbarImages().empty());
    EXPECT_TRUE(convert->hasPicture()) << "a toolbar press leaves the start image alone";

    releaseOn(*toolbar[3]);
    EXPECT_TRUE(litToolbarImages().empty()) << "a release does not light the image again";

    moveOver(*toolbar[3]);
    EXPECT_EQ(litToolbarImages(), std::vector<int>{3});
}

TEST_F(ButtonSkinTest, PressOnTheStartImageEmptiesItUntilTheNextMoveOverIt) {
    moveOver(*convert);
    // Pressing the start image empties its picture, and the release keeps it empty.
    pressOn(*convert);
    EXPECT_FALSE(convert->hasPicture());
    releaseOn(*convert);
    EXPECT_FALSE(convert->hasPicture());
    moveOver(*convert);
    EXPECT_TRUE(convert->hasPicture());
}

TEST_F(ButtonSkinTest, ClearAllEmptiesEveryHoverPicture) {
    moveOver(*toolbar[4]);
    moveOver(*convert);
    skin.clearAll();
    EXPECT_TRUE(litToolbarImages().empty());
    EXPECT_FALSE(convert->hasPicture());
}

TEST_F(ButtonSkinTest, MoveOverTheBareBackgroundEmptiesHoverPicturesAndHidesTheDropTarget) {
    // The main window's arrangement: a drop target over the list, hidden and the hover
    // pictures emptied by every move over the bare background.
    auto* picDrop = new QWidget(&window);
    picDrop->setGeometry(14, 122, 455, 274);
    WindowDragger dragger(window);
    // Both steps run after a move over the window's own background, not over a child. The drop
    // target is hidden first, then the pictures are emptied.
    dragger.addAfterMoveStep([picDrop] { picDrop->hide(); });
    dragger.addAfterMoveStep([this] { skin.clearAll(); });
    window.show();
    picDrop->show();

    moveOver(*toolbar[6]);
    moveOver(*convert);
    // Point (300, 100) lies below the toolbar row, which spans y 3 to 63, and above the drop
    // target, which starts at y 122, so it hits the bare background.
    moveOver(window, {300, 100});

    EXPECT_TRUE(litToolbarImages().empty());
    EXPECT_FALSE(convert->hasPicture());
    EXPECT_FALSE(picDrop->isVisible());
    // No button is held during the moves, so the dragger never asks for a system window move.
    EXPECT_EQ(dragger.lastSystemMove(), SystemMove::NotRequested);
}

} // namespace
} // namespace sonvark::chrome
