#include "window/CommandActions.h"

#include "engine/plan/OlderSets.h"
#include "engine/run/StartCommand.h"

namespace sonvark::window {

namespace {

// What a start does once older sets have been asked about.
struct OlderSetDecision {
    bool starts = true;
    // The user's answer for this run; nothing when the options decide.
    std::optional<std::int16_t> existingSet;
};

// Asks about older sets when the options say so and the list meets any. An empty list or an
// unusable length is refused by the start itself, before any question.
OlderSetDecision decideOlderSets(CommandActions& window, MainWindowModel& model,
                                 const filelist::FileList& files) {
    const settings::ConversionChoices choices = model.currentChoices();
    if (model.options().existingSet != settings::kExistingAsk || files.empty() ||
        !engine::usablePieceLength(choices)) {
        return {};
    }
    const std::vector<std::string> found =
        engine::inputsWithOlderSets(files.queue(), engine::expectedPieces(choices));
    if (found.empty()) {
        return {};
    }
    const OlderSetAnswer answer =
        window.askAboutOlderSets(olderSetQuestion(found, choices.outputFolder));
    if (answer.choice == OlderSetChoice::Cancel) {
        return {false, std::nullopt};
    }
    const std::int16_t existingSet = existingSetOf(answer.choice);
    if (answer.remember) {
        window.rememberExistingSet(existingSet);
    }
    return {true, existingSet};
}

} // namespace

void carryOut(Effect effect, CommandActions& window, MainWindowModel& model,
              engine::ConversionRun& run, const filelist::FileList& files) {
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
        if (const OlderSetDecision decision = decideOlderSets(window, model, files);
            decision.starts) {
            model.startAnswered(run.start(decision.existingSet));
        }
        break;
    case Effect::Stop:
        run.stop();
        break;
    }
}

} // namespace sonvark::window
