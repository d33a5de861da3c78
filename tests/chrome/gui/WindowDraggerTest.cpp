/*
 * Checks WindowDragger, which watches mouse moves on a window and tells bare background from the
 * controls on it. It runs the owner's after-move steps in the order they were added, and it may
 * ask the window system to move the window while a button is held. The fixture registers two steps
 * that record their names, so each test can read from steps whether they ran and in what order.
 */
#include "chrome/gui/WindowDragger.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonvark::chrome {
namespace {

// Delivers a synthetic mouse move straight to the widget. The global point is mapped from the
// local one, and buttons gives the held state.
void moveOver(QWidget& target, QPoint pos, Qt::MouseButtons buttons) {
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(target.mapToGlobal(pos)),
                      Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(&target, &event);
}

class WindowDraggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(224, 116);
        label = new QLabel(QStringLiteral("Sound Reminder:"), &window);
        label->setGeometry(32, 14, 100, 15);
        button = new QPushButton(QStringLiteral("OK"), &window);
        button->setGeometry(32, 70, 71, 27);
        dragger = new WindowDragger(window);
        dragger->addAfterMoveStep([this] { steps.push_back("first"); });
        dragger->addAfterMoveStep([this] { steps.push_back("second"); });
        window.show();
    }

    QWidget window;
    QLabel* label = nullptr;
    QPushButton* button = nullptr;
    WindowDragger* dragger = nullptr;
    std::vector<std::string> steps;
};

TEST_F(WindowDraggerTest, AMoveOverTheBareBackgroundWithoutAButtonRunsTheStepsButMovesNothing) {
    const QPoint before = window.pos();
    moveOver(window, {200, 10}, Qt::NoButton);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(dragger->lastSystemMove(), SystemMove::NotRequested);
    EXPECT_EQ(window.pos(), before);
}

TEST_F(WindowDraggerTest, TheStepsRunWhetherOrNotTheWindowSystemCouldStartAMove) {
    // The offscreen platform cannot move windows; the owner's steps must run all the same.
    const SystemMove move = dragger->handleBackgroundMove(Qt::LeftButton);
    EXPECT_NE(move, SystemMove::NotRequested);
    EXPECT_EQ(steps, (std::vector<std::string>{"first", "second"}));
}

TEST_F(WindowDraggerTest, MovesOverControlsAreNotMovesOverTheBackground) {
    // A label leaves mouse moves to its window; the window must see that it is not bare there.
    moveOver(*label, {5, 5}, Qt::LeftButton);
    moveOver(*button, {5, 5}, Qt::NoButton);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(dragger->isBareBackground(label->geometry().center()));
    // The point (200, 100) lies inside the 224 by 116 window. It is outside the label, which
    // covers 32..132 by 14..29, and outside the button, which covers 32..103 by 70..97.
    EXPECT_TRUE(dragger->isBareBackground({200, 100}));
    EXPECT_FALSE(dragger->isBareBackground({300, 10})) << "outside the window";
}

} // namespace
} // namespace sonvark::chrome
