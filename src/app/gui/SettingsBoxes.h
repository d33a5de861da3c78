#pragma once

#include "settings/ConversionChoices.h"

#include <string>

class QComboBox;
class QLineEdit;

namespace sonvark::app {

// The main window's settings boxes, which hold the conversion choices. The window reads them
// afresh whenever a command line is built or setup.ini is written.
struct SettingsBoxes {
    QComboBox* formatBox = nullptr;
    QComboBox* bitrateBox = nullptr;
    QComboBox* rateBox = nullptr;
    QComboBox* channelBox = nullptr;
    QComboBox* unitBox = nullptr;
    QLineEdit* splitBox = nullptr;
    QLineEdit* folderBox = nullptr;

    // Fills the boxes with their fixed lists, in the order the settings files index them.
    void fillLists() const;

    // An index outside a box's list leaves that box as it was; -1 empties its selection.
    void show(const settings::ConversionChoices& choices) const;
    settings::ConversionChoices read() const;

    // Enables the bitrate, sample rate and channel boxes that the chosen format's command line
    // reads and disables the others; their selections stay as they are.
    void enableForFormat() const;

    // Disables the length box while the whole file is chosen, which reads no length; it keeps
    // its text for when a unit that reads it is chosen again.
    void enableForUnit() const;

    // The output folder box. A box holds text, while a Linux folder name is bytes that need not
    // be UTF-8: the bytes shown are kept beside the box and read back as long as the user has
    // not edited the text, so that a folder named in Latin-1 still names itself.
    void showOutputFolder(const std::string& folder) const;
    std::string outputFolder() const;
};

} // namespace sonvark::app
