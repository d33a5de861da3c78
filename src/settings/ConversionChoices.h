#pragma once

#include <string>

namespace sonvark::settings {

// What the main window's settings boxes hold. The window is the owner of these values; the
// conversion run asks for a fresh copy before every file, so a change applies from the next
// file on. An index of -1 means that the box has no selection.
struct ConversionChoices {
    int bitrateIndex = 7; // "128"
    int rateIndex = 1;    // "44100"
    int channelIndex = 1; // "Stereo"
    std::string outputFolder;
    int formatIndex = 0; // "MP3"
    int unitIndex = 0;   // "Seconds"
    std::string splitText = "30";
};

} // namespace sonvark::settings
