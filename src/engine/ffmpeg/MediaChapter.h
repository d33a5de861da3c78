#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonvark::engine {

// One chapter of a file's own chapter list (MP4/M4B, Matroska, Ogg comments, MP3 CHAP frames),
// as the converter's probe prints it: its start and end in whole milliseconds and its title, in
// the form the probe shows it (empty when the chapter has none).
struct MediaChapter {
    std::int64_t startMilliseconds = 0;
    std::int64_t endMilliseconds = 0;
    std::string title;

    bool operator==(const MediaChapter&) const = default;
};

// A chapter time as the probe prints it ("2.500000", seconds with six decimals) in whole
// milliseconds, half a millisecond rounding away from zero; nothing for a text that is not a
// plain decimal number ("inf", "nan", a number too large for the milliseconds to fit).
[[nodiscard]] std::optional<std::int64_t> chapterMilliseconds(std::string_view seconds);

// A metadata value as the probe shows it: a line break continues the value on a line of its
// own, which reads back as one space; a carriage return shows as a space; the other control
// characters it cuts at are left out; and a line holds at most 255 bytes, the rest of a longer
// one being lost. The in-process reader passes its titles through this, so that both ways of
// reading a file give the same titles.
[[nodiscard]] std::string probeShownText(std::string_view value);

// The chapters of the input in the probe's console text ("conv -i"), in the order printed:
// the "Chapters:" block after the input's duration line, each "Chapter #0:n: start S, end E"
// with the "title" of its metadata. A chapter whose times cannot be read is left out.
[[nodiscard]] std::vector<MediaChapter> chaptersInProbeText(std::string_view probeText);

} // namespace sonvark::engine
