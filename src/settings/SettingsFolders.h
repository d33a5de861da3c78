#pragma once

#include "settings/ConversionChoices.h"
#include "settings/SetupFile.h"
#include "settings/WholeFile.h"

#include <string>
#include <string_view>
#include <utility>

namespace sonvark::settings {

inline constexpr std::string_view kSetupFileName = "setup.ini";
inline constexpr std::string_view kOptionsFileName = "options.ini";
inline constexpr std::string_view kPieceFileName = "piece.ini";

// Where the settings files live. They are written to the user's configuration folder only, so
// that a copy installed where the user cannot write still keeps its settings. A file that the
// configuration folder lacks is read from beside the program instead, so that settings an older
// version kept there are not lost; the files beside the program are never written.
class SettingsFolders {
public:
    SettingsFolders(std::string configFolder, std::string programFolder)
        : config_(std::move(configFolder)), program_(std::move(programFolder)) {}

    const std::string& configFolder() const { return config_; }

    // The file of that name to read: the configuration folder's, or else the one beside the
    // program.
    std::string readPath(std::string_view fileName) const;

    // The file of that name to write, in the configuration folder.
    std::string writePath(std::string_view fileName) const;

    // Makes the configuration folder when it is missing, so that a file can be written there.
    [[nodiscard]] WriteResult makeConfigFolder() const;

private:
    std::string config_;
    std::string program_;
};

// The piece length and its unit: the split box's text and the unit's index, one quoted value per
// line, CR LF line ends, in a file of their own beside setup.ini (whose five lines stay as they
// are). The text is read from the first to the last quote of its line.
class PieceFile {
public:
    explicit PieceFile(std::string path) : path_(std::move(path)) {}

    // Replaces the split text and the unit in `choices` with those of the file; a unit that is
    // not a number of the unit list leaves the unit as it was.
    [[nodiscard]] ReadResult readInto(ConversionChoices& choices) const;
    [[nodiscard]] WriteResult write(const ConversionChoices& choices) const;

    static std::string render(const ConversionChoices& choices);
    static void parse(std::string_view text, ConversionChoices& choices);

private:
    std::string path_;
};

// Writes setup.ini and the piece file into the configuration folder, making the folder first.
[[nodiscard]] WriteResult saveWindowSettings(const SettingsFolders& folders,
                                             const ConversionChoices& choices);

} // namespace sonvark::settings
