#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Small UTF-8 helpers shared by the code pages.
namespace sonvark::platform {

// One step through UTF-8 text: either a whole character or one ill-formed stretch of bytes.
struct [[nodiscard]] Utf8Step {
    char32_t codePoint = 0; // meaningful only when valid
    std::size_t length = 1; // bytes taken, at least 1
    bool valid = false;
};

// Reads the character that starts at `position` (which must lie inside `text`). Ill-formed
// input is taken as the longest start of a well-formed sequence, or as one byte when even its
// first byte cannot begin one, so that every ill-formed stretch counts as a single character.
// Overlong forms, surrogates and values above U+10FFFF are ill-formed.
Utf8Step readUtf8(std::string_view text, std::size_t position);

// The text with every ill-formed stretch of bytes replaced by U+FFFD, for showing a name that
// the file system holds as bytes which are not UTF-8. Well-formed text comes back unchanged.
std::string withReplacementCharacters(std::string_view text);

// The text with every ill-formed stretch of bytes replaced by "?", for text that is only shown
// and must hold no broken characters (a converter's console output, say).
std::string withQuestionMarks(std::string_view text);

// Appends the UTF-8 form of a Unicode scalar value.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace sonvark::platform
