#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sonvark::settings {

enum class [[nodiscard]] WriteResult{Written, NotWritten};

// Replaces the file with the given bytes. The bytes go to a temporary file in the same folder
// first, which then takes the file's name in one step, so a write that fails half-way (a full
// disk, a read-only folder) leaves the earlier file exactly as it was and no partial file
// behind.
[[nodiscard]] WriteResult replaceWholeFile(const std::string& path, std::string_view bytes);

// The whole content of a small text file; nothing when it is missing, is a folder or cannot be
// read. Settings files are a few lines long; anything beyond a generous limit is not read.
[[nodiscard]] std::optional<std::string> readSmallFile(const std::string& path);

} // namespace sonvark::settings
