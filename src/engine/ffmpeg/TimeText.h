#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// The times the converter prints, such as "Duration: 00:03:25.47, start: ..." and
// "time=00:01:42.50 bitrate=...".
namespace sonvark::engine {

// The texts that follow each occurrence of the marker in the line, each up to the first space
// or the end of the line, in the order they appear.
std::vector<std::string_view> markedTexts(std::string_view line, std::string_view marker);

// Whether the line quotes something. The converter puts every file name it echoes in single
// quotes ("Input #0, wav, from '...'", "Opening '...' for writing"), while its duration and
// progress lines quote nothing; so a marker in a quoting line may be part of a name and is not
// read as a time.
bool echoesAName(std::string_view line);

// "hh:mm:ss.xx" as whole seconds, halves going to the even neighbour. Fields after the third
// are ignored, and so is whatever follows the number of a field (the comma the converter
// prints after the duration). Nothing when there are fewer than three fields, a field does not
// begin with a number, or the value does not fit 32 bits.
std::optional<std::int32_t> readTimeText(std::string_view text);

// The same text as whole milliseconds, for cutting a file where whole seconds are too coarse
// (a remainder of 0.6 s must not round up to a piece of its own).
std::optional<std::int64_t> readTimeMilliseconds(std::string_view text);

} // namespace sonvark::engine
