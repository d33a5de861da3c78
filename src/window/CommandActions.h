#pragma once

#include "engine/run/ConversionRun.h"
#include "filelist/FileList.h"
#include "window/Command.h"
#include "window/MainWindowModel.h"
#include "window/OlderSetQuestion.h"

namespace sonvark::window {

// What only a window can do for its commands, in its own toolkit: its dialogs, its menu and its
// end. The Qt window and the Win32 window each carry these out.
class CommandActions {
public:
    virtual ~CommandActions() = default;

    // The open dialog, whose files join the list.
    virtual void addFiles() = 0;
    // The folder picker, whose folder's files join the list.
    virtual void addFolder() = 0;
    // The Remove menu under the Remove image.
    virtual void popUpRemoveMenu() = 0;
    // The options dialog.
    virtual void showOptions() = 0;
    // The exit command: the settings written, the window closed.
    virtual void saveSettingsAndExit() = 0;
    // Asks, before a run starts, what becomes of the pieces already in the output folder:
    // "Replace", "Keep both" or "Cancel", with the check box that remembers the answer.
    virtual OlderSetAnswer askAboutOlderSets(const std::string& question) = 0;
    // Keeps the answer (settings::kExistingReplace or kExistingKeep) in the options and in
    // options.ini, so that later runs do not ask.
    virtual void rememberExistingSet(std::int16_t existingSet) = 0;
};

// Carries out what the model answered to a click or key: a run's start and stop here, the
// window's dialogs, menu and end through its actions. An armed start that is called off and the
// manual were carried out by the model already. When the options say to ask and files of the
// list already have pieces in the output folder, the start asks first; Cancel starts nothing.
void carryOut(Effect effect, CommandActions& window, MainWindowModel& model,
              engine::ConversionRun& run, const filelist::FileList& files);

} // namespace sonvark::window
