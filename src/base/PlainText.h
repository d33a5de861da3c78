#pragma once

#include <string_view>

// Small helpers for the plain text that the converter prints and that sheets and tags hold.
namespace sonvark {

// The text without the blanks and tabs at either end.
[[nodiscard]] std::string_view trimmed(std::string_view text);

// Whether the two texts hold the same letters, case ignored for the ASCII letters.
[[nodiscard]] bool sameLetters(std::string_view a, std::string_view b);

} // namespace sonvark
