/*
 * Moves the conversion choices between the settings and the main window's boxes. fillLists loads
 * the fixed lists, show selects indices and sets the texts, and read collects them back. The
 * enable functions grey out the boxes that the current format or unit does not use. The output
 * folder's original bytes are kept in a dynamic property on its line edit, so they can be returned
 * unchanged.
 */
#include "app/gui/SettingsBoxes.h"

#include "engine/ffmpeg/FormatBoxes.h"
#include "settings/SettingLists.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QVariant>

namespace sonvark::app {

namespace {

// The name of the output folder box's property that holds the bytes of the folder it shows.
constexpr const char* kFolderBytes = "sonvarkFolderBytes";

// The box is cleared first, so a second call does not duplicate the items. The length is passed
// explicitly because a string_view need not end in a null.
template <std::size_t N> void fill(QComboBox& box, const std::array<std::string_view, N>& items) {
    box.clear();
    for (std::string_view item : items) {
        box.addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    }
}

void select(QComboBox& box, int index) {
    // With 4 items, an index of 4 is ignored, while -1 clears the selection.
    if (index >= -1 && index < box.count()) {
        box.setCurrentIndex(index);
    }
}

} // namespace

void SettingsBoxes::fillLists() const {
    fill(*bitrateBox, settings::kBitrates);
    fill(*rateBox, settings::kSampleRates);
    fill(*channelBox, settings::kChannels);
    fill(*formatBox, settings::kFormats);
    fill(*unitBox, settings::kUnits);
}

void SettingsBoxes::show(const settings::ConversionChoices& choices) const {
    select(*bitrateBox, choices.bitrateIndex);
    select(*rateBox, choices.rateIndex);
    select(*channelBox, choices.channelIndex);
    select(*formatBox, choices.formatIndex);
    showOutputFolder(choices.outputFolder);
    select(*unitBox, choices.unitIndex);
    splitBox->setText(QString::fromStdString(choices.splitText));
    // The enabling comes after every selection is made, since it reads the format and unit boxes'
    // current indices.
    enableForFormat();
    enableForUnit();
}

void SettingsBoxes::enableForUnit() const {
    splitBox->setEnabled(unitBox->currentIndex() != settings::kWholeFileUnit);
}

void SettingsBoxes::enableForFormat() const {
    // The chosen format decides which of the three boxes its command line reads.
    const engine::FormatBoxes used =
        engine::boxesUsedBy(settings::formatAt(formatBox->currentIndex()));
    bitrateBox->setEnabled(used.bitrate);
    rateBox->setEnabled(used.sampleRate);
    channelBox->setEnabled(used.channels);
}

settings::ConversionChoices SettingsBoxes::read() const {
    settings::ConversionChoices choices;
    // A box with no selection gives -1.
    choices.bitrateIndex = bitrateBox->currentIndex();
    choices.rateIndex = rateBox->currentIndex();
    choices.channelIndex = channelBox->currentIndex();
    choices.outputFolder = outputFolder();
    choices.formatIndex = formatBox->currentIndex();
    choices.unitIndex = unitBox->currentIndex();
    choices.splitText = splitBox->text().toStdString();
    return choices;
}

void SettingsBoxes::showOutputFolder(const std::string& folder) const {
    const QByteArray bytes(folder.data(), static_cast<qsizetype>(folder.size()));
    folderBox->setText(QFile::decodeName(bytes));
    folderBox->setProperty(kFolderBytes, bytes);
}

std::string SettingsBoxes::outputFolder() const {
    const QByteArray shown = folderBox->property(kFolderBytes).toByteArray();
    // The kept bytes are returned only while they still decode to exactly the text shown. After
    // any edit, the new text is encoded instead. A null property means this box was never given a
    // folder through showOutputFolder.
    if (!shown.isNull() && QFile::decodeName(shown) == folderBox->text()) {
        return shown.toStdString();
    }
    return QFile::encodeName(folderBox->text()).toStdString();
}

} // namespace sonvark::app
