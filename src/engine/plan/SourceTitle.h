#pragma once

#include <cstddef>
#include <string>

namespace sonvark::engine {

// The most characters of a title that go into the pieces' tags. A tag reaches the converter as
// one argument of its command line, which the system limits (128 KiB on Linux); no real title
// comes near this, and a longer one fails no file.
inline constexpr std::size_t kLongestTitleCharacters = 1000;

// A title as the pieces' tags take it: control characters (CR, LF, tabs and the like, which a
// tag may hold but no player shows) are dropped, blanks at either end trimmed, and what is left
// cut to kLongestTitleCharacters at a character boundary. The title is UTF-8.
[[nodiscard]] std::string readableTitle(const std::string& title);

// The title a file's pieces are named after in their tags, made readable as above: the title in
// the input's own tags, or, when it has none that the tag library can read, the input's base
// name. Only reads.
[[nodiscard]] std::string sourceTitle(const std::string& input);

} // namespace sonvark::engine
