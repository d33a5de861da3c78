#pragma once

#include "base/Host.h"

#include <string>
#include <vector>

namespace sonvark::settings {

struct [[nodiscard]] CleanupResult {
    // Working files that still existed when the tries ran out.
    std::vector<std::string> leftBehind;
};

// The clean-up when the main window closes: deletes <staging>/tmp.wav and
// <staging>/tmpfile1.mp3. A converter that is still writing a file can keep it from being
// deleted for a moment, so each is tried again after pending events have been processed and a
// short wait; the tries are bounded so that a file that can never be deleted does not keep the
// program from ending.
CleanupResult deleteWorkingFiles(const std::string& stagingFolder, Host& host,
                                 int maximumTries = 50, int waitMilliseconds = 20);

} // namespace sonvark::settings
