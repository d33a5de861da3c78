#pragma once

#include "app/settings/ConversionChoices.h"

class QComboBox;
class QLineEdit;

namespace sonvark::app {

// The main window's settings boxes, which hold the conversion choices. The window reads them
// afresh whenever a command line is built or setup.ini is written.
struct SettingsBoxes {
    QComboBox* cmbOF = nullptr;
    QComboBox* cmbBR = nullptr;
    QComboBox* cmbR = nullptr;
    QComboBox* cmbChannel = nullptr;
    QComboBox* cmbUnit = nullptr;
    QLineEdit* txtSplit = nullptr;
    QLineEdit* txtPath = nullptr;

    // Fills the boxes with their fixed lists, in the order the settings files index them.
    void fillLists() const;

    // An index outside a box's list leaves that box as it was; -1 empties its selection.
    void show(const settings::ConversionChoices& choices) const;
    settings::ConversionChoices read() const;
};

} // namespace sonvark::app
