#pragma once

#include <QObject>
#include <QPoint>

#include <functional>
#include <vector>

class QWidget;

namespace sonvark::chrome {

// What the last move over the bare background did about moving the window.
enum class SystemMove {
    NotRequested, // no left button held
    Started,      // the window system follows the mouse with the window
    Refused,      // the platform could not start a move; the other steps still ran
};

// Lets a skinned window be dragged by its bare background: any point of the window itself that
// is not covered by a child control. On every mouse move there: the mouse grab is released,
// the window system's move starts when the left button is held, and then the owner's steps run
// (the main window hides its drop target and empties its hover pictures). Each step runs
// whether or not the one before it succeeded. The window's own handling of the move is left
// untouched.
class WindowDragger : public QObject {
    Q_OBJECT
public:
    // Installs itself on the window and turns on its mouse tracking, so that moves without a
    // button held arrive too. The window owns the dragger.
    explicit WindowDragger(QWidget& window);

    // A step run after every move over the bare background, in the order added.
    void addAfterMoveStep(std::function<void()> step);

    // Whether a point of the window (window coordinates) is bare background.
    bool isBareBackground(QPoint windowPos) const;

    // The steps of one move over the bare background.
    SystemMove handleBackgroundMove(Qt::MouseButtons buttons);

    SystemMove lastSystemMove() const { return lastSystemMove_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    std::vector<std::function<void()>> afterMoveSteps_;
    SystemMove lastSystemMove_ = SystemMove::NotRequested;
};

} // namespace sonvark::chrome
