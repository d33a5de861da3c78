#include "window/CommandState.h"

namespace sonvark::window {

// While the commands are away a run is armed or goes on, and the start image is Stop.
ControlStates CommandState::controls() const {
    ControlStates states;
    states.toolbarEnabled = enabled_;
    states.convertFace = enabled_ ? ConvertFace::Convert : ConvertFace::Stop;
    states.convertCaption = enabled_ ? commandCaption(Command::Convert) : kStopCaption;
    return states;
}

Effect CommandState::effectOf(Command command, bool runRunning) const {
    if (command == Command::Convert) {
        // During a run the start image is the Stop button; before the run began, Stop calls
        // off the armed start, and nothing has been started or written.
        if (runRunning) {
            return Effect::Stop;
        }
        if (armed_) {
            return Effect::CancelStart;
        }
        return enabled_ ? Effect::Start : Effect::Nothing;
    }
    if (!enabled_) {
        return Effect::Nothing;
    }
    switch (command) {
    case Command::AddFile:
        return Effect::AddFiles;
    case Command::AddFolder:
        return Effect::AddFolder;
    case Command::Remove:
        return Effect::RemoveMenu;
    case Command::Options:
        return Effect::Settings;
    case Command::Help:
        return Effect::Manual;
    case Command::Exit:
        return Effect::SaveAndExit;
    case Command::Convert:
        break;
    }
    return Effect::Nothing;
}

} // namespace sonvark::window
