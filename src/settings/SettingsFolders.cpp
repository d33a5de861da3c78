/*
 * Decides where each settings file is read from and written to, and reads and writes piece.ini.
 * Reads prefer the configuration folder and fall back to the program folder, while writes only
 * ever go to the configuration folder. saveWindowSettings makes that folder first and then writes
 * setup.ini and piece.ini.
 */
#include "settings/SettingsFolders.h"

#include "base/NumberText.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "settings/FieldReader.h"
#include "settings/SettingLists.h"

namespace sonvark::settings {

std::string SettingsFolders::readPath(std::string_view fileName) const {
    const std::string own = writePath(fileName);
    // With no program folder known, the configuration path is returned even when no file is there,
    // so the read finds it missing.
    if (platform::pathExists(own) || program_.empty()) {
        return own;
    }
    return platform::joinPath(program_, std::string(fileName));
}

std::string SettingsFolders::writePath(std::string_view fileName) const {
    return platform::joinPath(config_, std::string(fileName));
}

WriteResult SettingsFolders::makeConfigFolder() const {
    return platform::makeConfigFolder(config_) ? WriteResult::Written : WriteResult::NotWritten;
}

// Example: split text "30" and unit 0 give "30" and "0" on two lines, each in quotes and ending in
// CR LF.
std::string PieceFile::render(const ConversionChoices& choices) {
    return "\"" + choices.splitText + "\"\r\n\"" + std::to_string(choices.unitIndex) + "\"\r\n";
}

void PieceFile::parse(std::string_view text, ConversionChoices& choices) {
    FieldReader reader(text);
    // The box takes any text, quotes too; the text has its line to itself.
    if (auto split = reader.nextToLastQuote()) {
        choices.splitText = std::move(*split);
    }
    if (const auto unit = reader.next()) {
        if (const auto number = parseNumber(*unit)) {
            // Accepts -1 to 4, so a stored "no selection" survives; "5" or a non-number leaves the
            // unit as it was.
            const auto index =
                roundToInteger(*number, -1, static_cast<std::int64_t>(kUnits.size()) - 1);
            if (index) {
                choices.unitIndex = static_cast<int>(*index);
            }
        }
    }
}

ReadResult PieceFile::readInto(ConversionChoices& choices) const {
    const auto text = readSmallFile(path_);
    // A missing file leaves both values as they were.
    if (!text) {
        return ReadResult::Missing;
    }
    parse(*text, choices);
    return ReadResult::Read;
}

WriteResult PieceFile::write(const ConversionChoices& choices) const {
    return replaceWholeFile(path_, render(choices));
}

WriteResult saveWindowSettings(const SettingsFolders& folders, const ConversionChoices& choices) {
    if (folders.makeConfigFolder() == WriteResult::NotWritten) {
        return WriteResult::NotWritten;
    }
    // Both files are written even when the first write fails; the result is Written only when both
    // succeed.
    const WriteResult setup = SetupFile(folders.writePath(kSetupFileName)).write(choices);
    const WriteResult piece = PieceFile(folders.writePath(kPieceFileName)).write(choices);
    return setup == WriteResult::Written && piece == WriteResult::Written ? WriteResult::Written
                                                                          : WriteResult::NotWritten;
}

} // namespace sonvark::settings
