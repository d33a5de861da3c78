#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace sonvark::settings {

struct [[nodiscard]] CleanupResult {
    // Working files that still existed when the tries ran out.
    std::vector<std::string> leftBehind;
};

// The clean-up when the main window closes: deletes <staging>/tmp.wav, the decoded copies of
// the other files converted at once (tmp2.wav to tmp8.wav) and <staging>/tmpfile1.mp3. A converter
// that is still writing a file can bring it back for a moment, so each is tried again after a short
// pause; the tries are bounded so that a file that can never be deleted does not keep the program
// from ending. afterEachTry runs after every deletion, before the file is looked for again.
CleanupResult deleteWorkingFiles(const std::string& stagingFolder, int maximumTries = 50,
                                 std::chrono::milliseconds pause = std::chrono::milliseconds(20),
                                 const std::function<void()>& afterEachTry = {});

} // namespace sonvark::settings
