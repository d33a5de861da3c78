#include "settings/OptionsFile.h"

#include "base/NumberText.h"
#include "settings/FieldReader.h"

#include <limits>
#include <optional>

namespace sonvark::settings {

namespace {

// The field's leading number, rounded halves to even; a value that does not fit the
// variable's width leaves the variable as it was.
template <typename Integer>
void readValue(const std::optional<std::string>& field, Integer& value) {
    if (!field) {
        return;
    }
    const auto rounded = roundToInteger(leadingNumber(*field), std::numeric_limits<Integer>::min(),
                                        std::numeric_limits<Integer>::max());
    if (rounded) {
        value = static_cast<Integer>(*rounded);
    }
}

} // namespace

OptionsFile OptionsFile::inFolder(const std::string& programFolder) {
    return OptionsFile(programFolder + "/options.ini");
}

std::string OptionsFile::render(const OptionValues& values) {
    return std::to_string(values.soundReminder) + "\r\n" + std::to_string(values.musicCutter) +
           "\r\n" + std::to_string(values.cutterFrom) + "\r\n" +
           std::to_string(values.cutterDuration) + "\r\n" + std::to_string(values.filesAtOnce) +
           "\r\n" + std::to_string(values.numberPieces) + "\r\n" +
           std::to_string(values.cutInPause) + "\r\n" + std::to_string(values.pauseWindowSeconds) +
           "\r\n" + std::to_string(values.existingSet) + "\r\n";
}

void OptionsFile::parse(std::string_view text, OptionValues& values) {
    FieldReader reader(text);
    readValue(reader.next(), values.soundReminder);
    readValue(reader.next(), values.musicCutter);
    readValue(reader.next(), values.cutterFrom);
    readValue(reader.next(), values.cutterDuration);
    // The later lines were added after the first four; a file written before them means one
    // file at a time, numbered pieces and fixed cuts with a ten-second search window, whatever
    // the values held before, and a window that asks when a run meets older sets.
    const OptionValues defaults;
    values.filesAtOnce = defaults.filesAtOnce;
    values.numberPieces = defaults.numberPieces;
    values.cutInPause = defaults.cutInPause;
    values.pauseWindowSeconds = defaults.pauseWindowSeconds;
    values.existingSet = defaults.existingSet;
    readValue(reader.next(), values.filesAtOnce);
    readValue(reader.next(), values.numberPieces);
    readValue(reader.next(), values.cutInPause);
    readValue(reader.next(), values.pauseWindowSeconds);
    readValue(reader.next(), values.existingSet);
}

ReadResult OptionsFile::readInto(OptionValues& values) const {
    const auto text = readSmallFile(path_);
    if (!text) {
        values.soundReminder = kSoundReminderOn;
        values.musicCutter = 0;
        return ReadResult::Missing;
    }
    parse(*text, values);
    return ReadResult::Read;
}

WriteResult OptionsFile::write(const OptionValues& values) const {
    return replaceWholeFile(path_, render(values));
}

WriteResult storeOptions(const SettingsFolders& folders, const OptionValues& values) {
    if (folders.makeConfigFolder() != WriteResult::Written) {
        return WriteResult::NotWritten;
    }
    return OptionsFile(folders.writePath(kOptionsFileName)).write(values);
}

} // namespace sonvark::settings
