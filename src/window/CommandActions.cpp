#include "window/CommandActions.h"

namespace sonvark::window {

void carryOut(Effect effect, CommandActions& window, MainWindowModel& model,
              engine::ConversionRun& run) {
    switch (effect) {
    case Effect::Nothing:
    case Effect::Manual:
    case Effect::CancelStart:
        break;
    case Effect::AddFiles:
        window.addFiles();
        break;
    case Effect::AddFolder:
        window.addFolder();
        break;
    case Effect::RemoveMenu:
        window.popUpRemoveMenu();
        break;
    case Effect::Settings:
        window.showOptions();
        break;
    case Effect::SaveAndExit:
        window.saveSettingsAndExit();
        break;
    case Effect::Start:
        model.startAnswered(run.start());
        break;
    case Effect::Stop:
        run.stop();
        break;
    }
}

} // namespace sonvark::window
