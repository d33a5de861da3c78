/*
 * Trims blanks and tabs from both ends of a text and compares two texts letter by letter, ignoring
 * ASCII case.
 */
#include "base/PlainText.h"

#include <algorithm>
#include <cctype>

namespace sonvark {

std::string_view trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t");
    // A text made only of blanks and tabs, or an empty one, gives an empty view.
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool sameLetters(std::string_view a, std::string_view b) {
    // This four-iterator form gives false when the lengths differ.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace sonvark
