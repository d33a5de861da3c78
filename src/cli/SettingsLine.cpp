#include "cli/SettingsLine.h"

#include "cli/ProgressLine.h"
#include "engine/ffmpeg/FormatBoxes.h"
#include "settings/SettingLists.h"
#include "settings/SetupFile.h"
#include "settings/WholeFile.h"

namespace sonvark::cli {

namespace {

// Values no settings file can give, so that a value the files did give shows as changed.
constexpr int kUnread = -2;
constexpr const char* kUnreadText = "\n";

settings::ConversionChoices unreadChoices() {
    settings::ConversionChoices choices;
    choices.bitrateIndex = kUnread;
    choices.rateIndex = kUnread;
    choices.channelIndex = kUnread;
    choices.outputFolder = kUnreadText;
    choices.formatIndex = kUnread;
    choices.unitIndex = kUnread;
    choices.splitText = kUnreadText;
    return choices;
}

Origin origin(bool given, bool stored) {
    return given ? Origin::Option : stored ? Origin::Window : Origin::Default;
}

std::string originText(Origin origin) {
    switch (origin) {
    case Origin::Option:
        return "option";
    case Origin::Window:
        return "the window's settings";
    case Origin::Default:
        return "default";
    }
    return {};
}

template <typename List> std::string item(const List& items, int index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) {
        return "none";
    }
    return std::string(items[static_cast<size_t>(index)]);
}

std::string line(const std::string& name, const std::string& value, Origin from, bool used = true,
                 const std::string& format = {}) {
    std::string text = "  " + name + std::string(name.size() < 14 ? 14 - name.size() : 1, ' ') +
                       value + "  (" + originText(from);
    if (!used) {
        text += "; not used by " + format;
    }
    return text + ")\n";
}

} // namespace

SettingOrigins settingOrigins(const CliOptions& options, const settings::SettingsFolders& folders) {
    settings::ConversionChoices stored = unreadChoices();
    if (const auto setup = settings::readSmallFile(folders.readPath(settings::kSetupFileName))) {
        settings::SetupFile::parse(*setup, stored);
    }
    if (const auto piece = settings::readSmallFile(folders.readPath(settings::kPieceFileName))) {
        settings::PieceFile::parse(*piece, stored);
    }
    SettingOrigins origins;
    origins.format = origin(options.formatIndex.has_value(), stored.formatIndex != kUnread);
    origins.bitrate = origin(options.bitrateIndex.has_value(), stored.bitrateIndex != kUnread);
    origins.rate = origin(options.rateIndex.has_value(), stored.rateIndex != kUnread);
    origins.channels = origin(options.channelIndex.has_value(), stored.channelIndex != kUnread);
    origins.pieceLength = origin(options.splitText.has_value(),
                                 stored.splitText != kUnreadText || stored.unitIndex != kUnread);
    // An empty folder line stands for the default folder.
    origins.output = origin(options.outputFolder.has_value(),
                            stored.outputFolder != kUnreadText && !stored.outputFolder.empty());
    return origins;
}

std::string settingsText(const settings::ConversionChoices& choices,
                         const SettingOrigins& origins) {
    const engine::FormatBoxes used = engine::boxesUsedBy(choices.formatIndex);
    const std::string format = item(settings::kFormats, choices.formatIndex);
    const std::string unit = item(settings::kUnits, choices.unitIndex);
    std::string lowerUnit;
    for (const char c : unit) {
        lowerUnit += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return "Settings:\n" + line("Format:", format, origins.format) +
           line("Bitrate:", item(settings::kBitrates, choices.bitrateIndex) + " kbit/s",
                origins.bitrate, used.bitrate, format) +
           line("Sample rate:", item(settings::kSampleRates, choices.rateIndex) + " Hz",
                origins.rate, used.sampleRate, format) +
           line("Channels:", item(settings::kChannels, choices.channelIndex), origins.channels,
                used.channels, format) +
           line("Piece length:", ProgressLine::printable(choices.splitText) + " " + lowerUnit,
                origins.pieceLength) +
           line("Output:", ProgressLine::printable(choices.outputFolder), origins.output);
}

} // namespace sonvark::cli
