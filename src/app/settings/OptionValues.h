#pragma once

#include <cstdint>

namespace sonvark::settings {

// The options dialog's values, kept in options.ini. One instance lives for the program's life
// and is handed by reference to whoever reads or changes it.
struct OptionValues {
    std::int16_t soundReminder = 0;  // 0 = "ON" (play sound.wav at the end of a run), 1 = "OFF"
    std::int16_t musicCutter = 0;    // 0 = off, 1 = on
    std::int32_t cutterFrom = 0;     // seconds
    std::int32_t cutterDuration = 0; // seconds
};

} // namespace sonvark::settings
