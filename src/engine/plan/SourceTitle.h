#pragma once

#include <string>

namespace sonvark::engine {

// The title a file's pieces are named after in their tags: the title in the input's own tags,
// or, when it has none that the tag library can read, the input's base name. Only reads.
[[nodiscard]] std::string sourceTitle(const std::string& input);

} // namespace sonvark::engine
