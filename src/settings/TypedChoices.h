#pragma once

#include "settings/ConversionChoices.h"

#include <string_view>

// The window's and the settings files' list indices turned into the values they stand for, in
// this one place, so that the converter's commands read formats, kbit/s, Hz and channel counts
// rather than places in a drop-down list.
namespace sonvark::settings {

// The output formats in the order of the format list; Original keeps the input's audio.
enum class Format { mp3, wma, ogg, wav, flac, ac3, aac, amr, mpg, original };

// What the commands are built from. A box without a selection (index -1), or an index a
// settings file made up, stands for the item the window selects at start-up, so that a command
// is always well-formed.
struct TypedChoices {
    Format format = Format::mp3;
    int bitrateKbps = 128;
    int rateHz = 44100;
    int channels = 2;

    bool operator==(const TypedChoices&) const = default;
};

// The values of the stored indices, each through the function for its list below.
[[nodiscard]] TypedChoices typedChoices(const ConversionChoices& choices);

// The format at this index of the format list; MP3 for an index outside it.
[[nodiscard]] Format formatAt(int index);

// The bitrate at this index of the bitrate list in kbit/s; 128 for an index outside it.
[[nodiscard]] int bitrateAt(int index);

// The sample rate at this index of the sample rate list in Hz; 44100 for an index outside it.
[[nodiscard]] int rateAt(int index);

// The channel count at this index of the channel list (Mono 1, Stereo 2); 2 outside it.
[[nodiscard]] int channelsAt(int index);

// The units of the piece length, each unit of time worth its number of seconds. Chapters and
// the whole file are no time: their values are below zero, never a factor of seconds.
enum class Unit { seconds = 1, minutes = 60, hours = 3600, chapters = -1, wholeFile = -2 };

// Whether the unit is one of time, whose number is a length.
[[nodiscard]] constexpr bool isTimeUnit(Unit unit) {
    return static_cast<int>(unit) > 0;
}

// The unit at this index of the unit list: 0 seconds, 1 minutes, 3 chapters, 4 the whole file,
// and any other index hours, as the piece length has always been read.
[[nodiscard]] Unit unitAt(int index);

// A stored on/off option: any value but 0 is on, as the converter has always read it.
[[nodiscard]] constexpr bool isOn(int stored) {
    return stored != 0;
}

} // namespace sonvark::settings
