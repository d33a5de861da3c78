/*
 * Prints the settings a command-line run will use, each with where it came from. settingOrigins
 * reads the window's settings files into choices first filled with impossible values. Any field
 * still holding them was not stored, and an option on the command line outranks both. settingsText
 * formats one padded line per setting, turning indices into names and noting values the format
 * ignores. pieceLengthText shows the piece length as the run cuts it.
 */
#include "cli/SettingsLine.h"

#include "cli/ProgressLine.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/FormatBoxes.h"
#include "engine/run/FilesAtOnce.h"
#include "settings/SettingLists.h"
#include "settings/SetupFile.h"
#include "settings/WholeFile.h"

namespace sonvark::cli {

namespace {

// Values no settings file can give, so that a value the files did give shows as changed.
constexpr int kUnread = -2;
constexpr const char* kUnreadText = "\n";

// A field that still holds its sentinel after parsing was set by neither settings file.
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

// An option outranks the window's settings, which outrank the default, so given and stored both
// true still give Option.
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

// A negative or too large index shows as "none" rather than reading outside the list.
template <typename List> std::string item(const List& items, int index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size()) {
        return "none";
    }
    return std::string(items[static_cast<size_t>(index)]);
}

std::string line(const std::string& name, const std::string& value, Origin from, bool used = true,
                 const std::string& format = {}) {
    // Names are padded to 14 columns so that the values line up: "Format:" (7 characters) gets 7
    // spaces, and a name of 14 or more characters gets one space.
    std::string text = "  " + name + std::string(name.size() < 14 ? 14 - name.size() : 1, ' ') +
                       value + "  (" + originText(from);
    if (!used) {
        text += "; not used by " + format;
    }
    return text + ")\n";
}

std::string existingSetText(std::int16_t existingSet) {
    switch (existingSet) {
    case settings::kExistingKeep:
        return "keep an older set of a file's pieces; the new one takes the \"(2)\" name";
    case settings::kExistingSkip:
        return "skip a file whose pieces are already in the output folder";
    // Any value other than keep or skip reads as replacing.
    default:
        return "replace an older set of a file's pieces whole, once the new one is complete";
    }
}

} // namespace

SettingOrigins settingOrigins(const CliOptions& options, const settings::SettingsFolders& folders) {
    settings::ConversionChoices stored = unreadChoices();
    // The setup file is parsed before the piece file, both into the same choices; a file that
    // cannot be read leaves its fields at the sentinel.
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
    // The piece length counts as the window's when either its text or its unit was stored.
    origins.pieceLength = origin(options.splitText.has_value(),
                                 stored.splitText != kUnreadText || stored.unitIndex != kUnread);
    // An empty folder line stands for the default folder.
    origins.output = origin(options.outputFolder.has_value(),
                            stored.outputFolder != kUnreadText && !stored.outputFolder.empty());
    // The Setting dialog's values come from options.ini when the window wrote one.
    const bool optionsStored =
        settings::readSmallFile(folders.readPath(settings::kOptionsFileName)).has_value();
    // Files at once and the existing-set rule are never taken as the window's: they come from an
    // option or from the default.
    origins.filesAtOnce = origin(options.jobs.has_value(), false);
    // These count as the window's whenever options.ini can be read, whatever it holds; the options
    // are flags, so only setting them counts as an option.
    origins.numbering = origin(options.noNumbering, optionsStored);
    origins.pauseCuts = origin(options.cutInPause, optionsStored);
    origins.existingSet = origin(options.existingSet.has_value(), false);
    return origins;
}

std::string pieceLengthText(const std::string& splitText, int unitIndex) {
    if (unitIndex == settings::kWholeFileUnit) {
        return "none, every file whole";
    }
    // The chapter count comes from PieceLength, and a text that yields less than one chapter is
    // shown as it was typed.
    if (unitIndex == settings::kChaptersUnit) {
        const std::int32_t count =
            engine::PieceLength().next(splitText, settings::Unit::chapters).chaptersPerPiece();
        const std::string shown = ProgressLine::printable(splitText);
        if (count < 1) {
            return shown + " chapters";
        }
        return count == 1 ? std::string("every chapter")
                          : "every " + std::to_string(count) + " chapters";
    }
    static constexpr const char* kOne[] = {"second", "minute", "hour"};
    static constexpr const char* kSeveral[] = {"seconds", "minutes", "hours"};
    // Unit index 0 is seconds, 1 is minutes, and any other index is hours.
    const size_t unit = unitIndex == 0 ? 0 : unitIndex == 1 ? 1 : 2;
    const std::int32_t seconds =
        engine::PieceLength().next(splitText, settings::unitAt(unitIndex)).seconds();
    static constexpr std::int32_t kUnitSeconds[] = {1, 60, 3600};
    const std::int32_t count = seconds / kUnitSeconds[unit];
    const std::string shown = ProgressLine::printable(splitText);
    // The text is shown as typed when the length is not a whole number of the unit, or is zero
    // though the text was not "0".
    if (count * kUnitSeconds[unit] != seconds || (seconds == 0 && shown != "0")) {
        return shown + " " + kSeveral[unit];
    }
    std::string text = std::to_string(count) + " " + (count == 1 ? kOne[unit] : kSeveral[unit]);
    // If "1.5" minutes gives 120 seconds, count is 2 and the line reads "2 minutes (1.5 rounded as
    // the window does)".
    if (std::to_string(count) != shown) {
        text += " (" + shown + " rounded as the window does)";
    }
    return text;
}

std::string settingsText(const settings::ConversionChoices& choices,
                         const settings::OptionValues& runOptions, const SettingOrigins& origins) {
    // The boxes the chosen format uses decide which of bitrate, sample rate and channels get the
    // not-used note.
    const engine::FormatBoxes used = engine::boxesUsedBy(settings::formatAt(choices.formatIndex));
    const std::string format = item(settings::kFormats, choices.formatIndex);
    const bool pauses = runOptions.cutInPause != 0;
    const int filesAtOnce =
        engine::usableFilesAtOnce(runOptions.filesAtOnce, engine::processorCores());
    // The source-rate choice is printed without " Hz", and the pause window is printed as
    // usablePauseWindow gives it.
    return "Settings:\n" + line("Format:", format, origins.format) +
           line("Bitrate:", item(settings::kBitrates, choices.bitrateIndex) + " kbit/s",
                origins.bitrate, used.bitrate, format) +
           line("Sample rate:",
                item(settings::kSampleRates, choices.rateIndex) +
                    (choices.rateIndex == settings::kSourceRate ? "" : " Hz"),
                origins.rate, used.sampleRate, format) +
           line("Channels:", item(settings::kChannels, choices.channelIndex), origins.channels,
                used.channels, format) +
           line("Piece length:", pieceLengthText(choices.splitText, choices.unitIndex),
                origins.pieceLength) +
           line("Cut in pause:",
                pauses ? "yes, looking back up to " +
                             std::to_string(
                                 settings::usablePauseWindow(runOptions.pauseWindowSeconds)) +
                             " s"
                       : std::string("no, at fixed lengths"),
                origins.pauseCuts) +
           line("Numbering:",
                runOptions.numberPieces != 0 ? "track n/N and \"Title (n/N)\" in the tags"
                                             : "off, the source's tags are kept",
                origins.numbering) +
           line("Files at once:", std::to_string(filesAtOnce), origins.filesAtOnce) +
           line("Output:", ProgressLine::printable(choices.outputFolder), origins.output) +
           line("Existing:", existingSetText(runOptions.existingSet), origins.existingSet);
}

} // namespace sonvark::cli
