#pragma once

#include "engine/run/RunView.h"
#include "window/Command.h"

#include <string>

namespace sonvark::window {

// What a click on a command, or its key, does in the window's present state.
enum class Effect {
    Nothing,     // the command is away: a disabled image, or the start image while a run ends
    AddFiles,    // the open dialog, with several files
    AddFolder,   // the folder picker, then the folder's tree joins the list
    RemoveMenu,  // the Remove menu pops up
    Settings,    // the Setting dialog
    Manual,      // the manual opens
    SaveAndExit, // the settings are saved and the window closes
    Start,       // the start command: the run is armed, or the user is told why not
    Stop,        // the run is asked to stop
    CancelStart, // an armed start is called off before anything began
};

// The start image's face: the large start button, or the Stop button during a run.
enum class ConvertFace { Convert, Stop };

// Which controls a window shows enabled, and how the start image looks and is named.
struct ControlStates {
    bool toolbarEnabled = true;
    ConvertFace convertFace = ConvertFace::Convert;
    // The start image's name for the eye (its tooltip) and for a screen reader.
    std::string convertCaption = commandCaption(Command::Convert);

    bool operator==(const ControlStates&) const = default;
};

// The commands' state: whether the run has given them to the user, whether a start is armed
// (the start timer runs), and, asked of the run, whether a run goes on. The toolbar follows the
// commands; the start image stays usable while they are away, as the Stop button of the run
// or of the armed start.
class CommandState {
public:
    // The run gives the commands back or takes them away.
    void setCommands(engine::Commands state) { enabled_ = state == engine::Commands::Enabled; }
    // The start timer is armed, and fires or is called off.
    void arm() { armed_ = true; }
    void disarm() { armed_ = false; }

    bool enabled() const { return enabled_; }
    bool armed() const { return armed_; }

    ControlStates controls() const;

    // What a click on the command does now; `runRunning` is the run's own answer.
    Effect effectOf(Command command, bool runRunning) const;

private:
    bool enabled_ = true;
    bool armed_ = false;
};

} // namespace sonvark::window
