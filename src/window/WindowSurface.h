#pragma once

#include "engine/run/RunView.h"
#include "settings/ConversionChoices.h"
#include "window/CommandState.h"
#include "window/RowMarks.h"

#include <string>

namespace sonvark::window {

// What the progress bar shows: its share in whole percent, the text on it, and the time left
// (empty while none is known), which is the bar's tooltip and part of its description.
struct BarReading {
    int percent = 0;
    std::string caption;
    std::string timeLeft;

    bool operator==(const BarReading&) const = default;
};

// What the window model needs of a window, whatever its toolkit: the settings boxes, the
// controls, the bar and its caption, the rows' marks and the two timers of a run. The Qt window
// implements it, the Win32 window once more, and the model's tests with a recording stub. The
// surface only shows; every decision is the model's.
class WindowSurface {
public:
    virtual ~WindowSurface() = default;

    // The settings boxes as they are now.
    virtual settings::ConversionChoices choices() = 0;

    // The toolbar images enabled or not, and the start image's face and name.
    virtual void showControls(const ControlStates& states) = 0;

    // The bar's length in layout units, 0 to engine::kFullBarWidth.
    virtual void showBarWidth(int width) = 0;

    // The caption under the bar and the bar's reading.
    virtual void showReading(const BarReading& reading) = 0;

    // Whether the text fits the caption's place in the window's font; the model adds the time
    // left to the caption only where it fits.
    virtual bool captionFits(const std::string& text) const = 0;

    // What a run came to, kept readable on the bar (its description) and the caption (its
    // tooltip) after the run; empty as a run is armed.
    virtual void showRunSummary(const std::string& summary) = 0;

    // The one-shot start timer: when it fires the window calls MainWindowModel::startTimerFired
    // and begins the run.
    virtual void startStartTimer() = 0;
    virtual void stopStartTimer() = 0;

    // The moving bar's timer: while it runs the window calls MainWindowModel::moveBar every
    // 50 ms.
    virtual void runMovingBar(engine::BarAnimation state) = 0;

    // The marks of the list's rows, which the list view shows.
    virtual RowMarks& rowMarks() = 0;
};

} // namespace sonvark::window
