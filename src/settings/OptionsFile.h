#pragma once

#include "settings/OptionValues.h"
#include "settings/SettingsFolders.h"
#include "settings/SetupFile.h"
#include "settings/WholeFile.h"

#include <string>
#include <string_view>
#include <utility>

namespace sonvark::settings {

// options.ini in the program folder: the sound reminder, the music cutter switch and its start
// and duration in seconds, the files converted at once, the piece numbering switch, the switch
// that cuts in a pause, the pause search window in seconds and what becomes of a file's older set
// (the numbers of kExistingReplace, kExistingKeep and kExistingAsk), one plain decimal number per
// line.
// Older versions read the first four lines and ignore the rest.
class OptionsFile {
public:
    explicit OptionsFile(std::string path) : path_(std::move(path)) {}
    static OptionsFile inFolder(const std::string& programFolder);

    const std::string& path() const { return path_; }

    // Reads the values. Each is the leading number of its field, rounded halves to even;
    // one that does not fit its variable leaves the variable as it was. A missing file turns
    // the sound reminder on and the cutter off and keeps the cutter times.
    [[nodiscard]] ReadResult readInto(OptionValues& values) const;

    [[nodiscard]] WriteResult write(const OptionValues& values) const;

    static std::string render(const OptionValues& values);
    static void parse(std::string_view text, OptionValues& values);

private:
    std::string path_;
};

// Writes options.ini into the user's settings folder, made first when it is not there yet;
// NotWritten when either fails, and the file stays as it was.
[[nodiscard]] WriteResult storeOptions(const SettingsFolders& folders, const OptionValues& values);

} // namespace sonvark::settings
