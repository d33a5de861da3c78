#pragma once

#include <cstdint>

namespace sonvark::settings {

// What options.ini stores for the sound reminder. The number is also the entry's place in the
// options dialog's list ("ON", "OFF"), so the file and the list agree without a translation.
// Any other stored number plays no sound and leaves the list without a selection.
inline constexpr std::int16_t kSoundReminderOn = 0; // play sound.wav at the end of a run
inline constexpr std::int16_t kSoundReminderOff = 1;

// What a run does with a file whose pieces are already in the output folder (an older set).
inline constexpr std::int16_t kExistingReplace = 0; // the new set replaces the older one whole
inline constexpr std::int16_t kExistingKeep = 1;    // the new set takes the "(2)" name
inline constexpr std::int16_t kExistingSkip = 2;    // the file is not converted
inline constexpr std::int16_t kExistingAsk = 3;     // the window asks once per run

// The options dialog's values, kept in options.ini. One instance lives for the program's life
// and is handed by reference to whoever reads or changes it.
struct OptionValues {
    std::int16_t soundReminder = kSoundReminderOn;
    std::int16_t musicCutter = 0;    // 0 = off, 1 = on
    std::int32_t cutterFrom = 0;     // seconds
    std::int32_t cutterDuration = 0; // seconds
    // How many files a run converts side by side. 1 converts one after another; the run keeps
    // the value within 1 and the number of processor cores.
    std::int16_t filesAtOnce = 1;
    // 1 writes each piece's number into its tags (track "n/N", title "Title (n/N)"); 0 keeps the
    // source's tags unchanged.
    std::int16_t numberPieces = 1;
    // 1 moves each cut back into the last pause within the search window before it, so that no
    // piece ends in the middle of a word; 0 cuts at fixed lengths.
    std::int16_t cutInPause = 0;
    // How far before a cut the pause is looked for, in seconds; kept within 1 and 60 when used.
    std::int32_t pauseWindowSeconds = 10;
    // kExistingReplace, kExistingKeep or kExistingSkip; kExistingAsk makes the window ask
    // when a run meets older sets. A run given any other value replaces.
    std::int16_t existingSet = kExistingAsk;
};

inline constexpr std::int32_t kShortestPauseWindow = 1;
inline constexpr std::int32_t kLongestPauseWindow = 60;

// The search window in use: a stored value outside 1 to 60 seconds is brought within them.
[[nodiscard]] constexpr std::int32_t usablePauseWindow(std::int32_t seconds) {
    return seconds < kShortestPauseWindow  ? kShortestPauseWindow
           : seconds > kLongestPauseWindow ? kLongestPauseWindow
                                           : seconds;
}

} // namespace sonvark::settings
