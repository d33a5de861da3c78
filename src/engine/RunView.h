#pragma once

#include "settings/ConversionChoices.h"

#include <string>

namespace sonvark::engine {

// The bar's full length in layout units (twips). The window scales it to pixels.
inline constexpr int kFullBarWidth = 5415;

enum class BarAnimation { Off, On };
enum class Commands { Disabled, Enabled };

// What the conversion run needs of the main window: the settings boxes, the progress display,
// the controls that keep a second start away, and the one-shot timer that starts the run
// outside the click that asked for it. The Qt window implements it; tests use a recording stub.
class RunView {
public:
    virtual ~RunView() = default;

    // The settings boxes as they are now. The run asks before every file, so a setting changed
    // during a run applies from the next file on.
    virtual settings::ConversionChoices currentChoices() = 0;

    // The label under the bar (lblPB).
    virtual void setProgressCaption(const std::string& text) = 0;

    // The bar's length (imgPB) in layout units, 0 to kFullBarWidth.
    virtual void setBarWidth(int twips) = 0;
    virtual int barWidth() const = 0;

    // The moving bar shown while a file is prepared (Timer2). While it is on, the window calls
    // MovingBar::next(barWidth()) (engine/MovingBar.h) every 50 ms and sets the result as the bar's
    // length.
    virtual void setMovingBar(BarAnimation state) = 0;

    // The toolbar images and the start image.
    virtual void setCommands(Commands state) = 0;

    // Arms the one-shot start timer (Timer1): about 100 ms later the window lets pending events
    // be processed and calls ConversionRun::run().
    virtual void armStart() = 0;
};

} // namespace sonvark::engine
