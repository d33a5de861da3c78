#pragma once

#include "base/Host.h"
#include "settings/OptionValues.h"
#include "settings/OptionsForm.h"
#include "settings/SettingsFolders.h"

#include <QDialog>
#include <QImage>

#include <array>
#include <string>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace sonvark::app {

// The options dialog (frmOptions): the sound reminder, how many files a run converts at once,
// the numbering of the pieces in their tags, cutting in a pause with its search window, and the
// music cutter. Made afresh for
// every opening and shown modally by its caller (exec()). OK checks the time boxes, updates the
// program's option values and writes options.ini in the settings folder; Back and the close box
// change nothing. Its messages go through the host.
//
// The music-cutter group lies beyond the visible client area: it cannot be seen or clicked, yet
// the keyboard still reaches it.
class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(Host& host, settings::OptionValues& values, settings::SettingsFolders folders,
                  QWidget* parent = nullptr);

    // The state of the controls as the form logic sees it.
    settings::OptionsFormState formState() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void setTabOrderOfControls();
    void showForm(const settings::OptionsFormState& state);
    void onCutterToggled(bool checked);
    void onOk();
    QLineEdit* timeBox(settings::TimeBox box) const;

    Host& host_;
    settings::OptionValues& values_;
    settings::SettingsFolders folders_;
    QImage background_;

    QComboBox* reminderBox_ = nullptr;
    QSpinBox* filesAtOnceBox_ = nullptr;
    QPushButton* okButton_ = nullptr;
    QPushButton* backButton_ = nullptr;
    QCheckBox* cutterBox_ = nullptr;
    QCheckBox* numberingBox_ = nullptr;
    QCheckBox* pauseBox_ = nullptr;
    QSpinBox* lookBackBox_ = nullptr;
    QComboBox* existingBox_ = nullptr;
    std::array<QLineEdit*, 6> timeBoxes_{}; // by settings::TimeBox
};

} // namespace sonvark::app
