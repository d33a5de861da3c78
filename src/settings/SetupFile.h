#pragma once

#include "settings/ConversionChoices.h"
#include "settings/WholeFile.h"

#include <string>
#include <string_view>
#include <utility>

namespace sonvark::settings {

enum class [[nodiscard]] ReadResult{Read, Missing};

// setup.ini in the program folder: the bitrate, sample rate and channel indices, the output
// folder and the output format index, one quoted value per line. The folder is read from the
// first to the last quote of its line, so a folder whose name holds quotes reads back whole; a
// name with a line break cannot be stored (see StoredFolder).
class SetupFile {
public:
    explicit SetupFile(std::string path) : path_(std::move(path)) {}
    static SetupFile inFolder(const std::string& programFolder);

    const std::string& path() const { return path_; }

    // Replaces the five stored values in `choices` with those of the file. A value that is not
    // a number or lies outside its list leaves the choice as it was; a short file leaves the
    // values it lacks. Nothing changes when the file is missing or unreadable.
    [[nodiscard]] ReadResult readInto(ConversionChoices& choices) const;

    // Writes the file whole. When the folder cannot be written nothing is written and the
    // earlier file, if any, stays as it was.
    [[nodiscard]] WriteResult write(const ConversionChoices& choices) const;

    // The file's text for these choices, CR LF line ends.
    static std::string render(const ConversionChoices& choices);
    static void parse(std::string_view text, ConversionChoices& choices);

private:
    std::string path_;
};

} // namespace sonvark::settings
