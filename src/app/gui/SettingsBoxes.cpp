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

template <std::size_t N> void fill(QComboBox& box, const std::array<std::string_view, N>& items) {
    box.clear();
    for (std::string_view item : items) {
        box.addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
    }
}

void select(QComboBox& box, int index) {
    if (index >= -1 && index < box.count()) {
        box.setCurrentIndex(index);
    }
}

} // namespace

void SettingsBoxes::fillLists() const {
    fill(*cmbBR, settings::kBitrates);
    fill(*cmbR, settings::kSampleRates);
    fill(*cmbChannel, settings::kChannels);
    fill(*cmbOF, settings::kFormats);
    fill(*cmbUnit, settings::kUnits);
}

void SettingsBoxes::show(const settings::ConversionChoices& choices) const {
    select(*cmbBR, choices.bitrateIndex);
    select(*cmbR, choices.rateIndex);
    select(*cmbChannel, choices.channelIndex);
    select(*cmbOF, choices.formatIndex);
    showOutputFolder(choices.outputFolder);
    select(*cmbUnit, choices.unitIndex);
    txtSplit->setText(QString::fromStdString(choices.splitText));
    enableForFormat();
}

void SettingsBoxes::enableForFormat() const {
    const engine::FormatBoxes used = engine::boxesUsedBy(cmbOF->currentIndex());
    cmbBR->setEnabled(used.bitrate);
    cmbR->setEnabled(used.sampleRate);
    cmbChannel->setEnabled(used.channels);
}

settings::ConversionChoices SettingsBoxes::read() const {
    settings::ConversionChoices choices;
    choices.bitrateIndex = cmbBR->currentIndex();
    choices.rateIndex = cmbR->currentIndex();
    choices.channelIndex = cmbChannel->currentIndex();
    choices.outputFolder = outputFolder();
    choices.formatIndex = cmbOF->currentIndex();
    choices.unitIndex = cmbUnit->currentIndex();
    choices.splitText = txtSplit->text().toStdString();
    return choices;
}

void SettingsBoxes::showOutputFolder(const std::string& folder) const {
    const QByteArray bytes(folder.data(), static_cast<qsizetype>(folder.size()));
    txtPath->setText(QFile::decodeName(bytes));
    txtPath->setProperty(kFolderBytes, bytes);
}

std::string SettingsBoxes::outputFolder() const {
    const QByteArray shown = txtPath->property(kFolderBytes).toByteArray();
    if (!shown.isNull() && QFile::decodeName(shown) == txtPath->text()) {
        return shown.toStdString();
    }
    return QFile::encodeName(txtPath->text()).toStdString();
}

} // namespace sonvark::app
