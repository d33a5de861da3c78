#include "app/win32/SettingDialog.h"

#include "app/win32/Resources.h"
#include "engine/run/FilesAtOnce.h"
#include "settings/OptionsFile.h"
#include "settings/OptionsForm.h"
#include "settings/SettingLists.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace sonvark::app::win32 {

namespace {

// The time boxes in the order of settings::TimeBox.
constexpr std::array<int, 6> kTimeBoxes = {SONVARK_SETTING_FROM_H, SONVARK_SETTING_FROM_M,
                                           SONVARK_SETTING_FROM_S, SONVARK_SETTING_TO_H,
                                           SONVARK_SETTING_TO_M,   SONVARK_SETTING_TO_S};

// The place in the list of the entry that carries the stored value, or -1 (no selection) for a
// value that no entry carries.
int existingSetPlace(std::int16_t value) {
    for (size_t i = 0; i < settings::kExistingSetEntries.size(); ++i) {
        if (settings::kExistingSetEntries[i].value == value) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

SettingDialog::SettingDialog(Host& host, settings::OptionValues& values,
                             settings::SettingsFolders folders)
    : host_(host), values_(values), folders_(std::move(folders)) {}

void SettingDialog::show(platform::win32::WindowHandle owner) {
    run(SONVARK_DIALOG_SETTING, owner);
}

settings::OptionsFormState SettingDialog::formState() const {
    settings::OptionsFormState state;
    state.soundReminderIndex = selection(SONVARK_SETTING_REMINDER);
    state.cutterChecked = checked(SONVARK_SETTING_CUTTER);
    state.numberPiecesChecked = checked(SONVARK_SETTING_NUMBER);
    state.cutInPauseChecked = checked(SONVARK_SETTING_PAUSE);
    state.pauseWindowSeconds = spinPosition(SONVARK_SETTING_WINDOW_SPIN);
    state.timeBoxesEnabled = enabled(kTimeBoxes[0]);
    for (size_t i = 0; i < kTimeBoxes.size(); ++i) {
        state.times[i] = text(kTimeBoxes[i]);
    }
    return state;
}

void SettingDialog::showTimeBoxes(const settings::OptionsFormState& state) {
    for (size_t i = 0; i < kTimeBoxes.size(); ++i) {
        setText(kTimeBoxes[i], state.times[i]);
        enable(kTimeBoxes[i], state.timeBoxesEnabled);
    }
}

void SettingDialog::opened() {
    const settings::OptionsFormState state = settings::openOptionsForm(values_);
    addItems(SONVARK_SETTING_REMINDER,
             {settings::kSoundReminder.begin(), settings::kSoundReminder.end()});
    select(SONVARK_SETTING_REMINDER, state.soundReminderIndex);
    // Up to the cores of this machine; a stored value out of range is shown within it.
    const unsigned cores = engine::processorCores();
    setSpinRange(SONVARK_SETTING_FILES_SPIN, 1,
                 engine::usableFilesAtOnce(engine::kMostFilesAtOnce, cores));
    setSpinPosition(SONVARK_SETTING_FILES_SPIN,
                    engine::usableFilesAtOnce(values_.filesAtOnce, cores));
    setSpinRange(SONVARK_SETTING_WINDOW_SPIN, settings::kShortestPauseWindow,
                 settings::kLongestPauseWindow);
    setSpinPosition(SONVARK_SETTING_WINDOW_SPIN, state.pauseWindowSeconds);
    setChecked(SONVARK_SETTING_NUMBER, state.numberPiecesChecked);
    setChecked(SONVARK_SETTING_PAUSE, state.cutInPauseChecked);
    setChecked(SONVARK_SETTING_CUTTER, state.cutterChecked);
    showTimeBoxes(state);
    std::vector<std::string_view> existingCaptions;
    for (const settings::ExistingSetEntry& entry : settings::kExistingSetEntries) {
        existingCaptions.push_back(entry.caption);
    }
    addItems(SONVARK_SETTING_EXISTING, existingCaptions);
    select(SONVARK_SETTING_EXISTING, existingSetPlace(values_.existingSet));
}

// OK: the form's checks first; a refused OK says why and puts the focus on the box at fault.
bool SettingDialog::accepted() {
    const settings::OptionsFormResult result = settings::confirmOptionsForm(formState(), values_);
    if (const auto* refused = std::get_if<settings::OptionsFormError>(&result)) {
        host_.showMessage(refused->text, refused->title, refused->icon);
        focus(kTimeBoxes[static_cast<size_t>(refused->focus)]);
        return false;
    }
    values_ = std::get<settings::OptionValues>(result);
    values_.filesAtOnce = static_cast<std::int16_t>(spinPosition(SONVARK_SETTING_FILES_SPIN));
    // A stored value that fits no entry left the list without a selection, and is kept.
    const int existing = selection(SONVARK_SETTING_EXISTING);
    if (existing >= 0 && existing < static_cast<int>(settings::kExistingSetEntries.size())) {
        values_.existingSet = settings::kExistingSetEntries[static_cast<size_t>(existing)].value;
    }
    // A file that cannot be written stays as it was; the values in memory are already changed
    // and the dialog closes all the same.
    if (folders_.makeConfigFolder() == settings::WriteResult::Written) {
        (void)settings::OptionsFile(folders_.writePath(settings::kOptionsFileName)).write(values_);
    }
    return true;
}

bool SettingDialog::controlUsed(int id) {
    if (id != SONVARK_SETTING_CUTTER) {
        return false;
    }
    settings::OptionsFormState state = formState();
    settings::setCutterChecked(state, checked(SONVARK_SETTING_CUTTER));
    showTimeBoxes(state);
    return true;
}

} // namespace sonvark::app::win32
