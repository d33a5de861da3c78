#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace sonvark::test {

// The names in a folder, sorted, so that tests compare a whole folder at once; none when the
// folder does not exist.
inline std::vector<std::string> namesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (std::filesystem::exists(folder)) {
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace sonvark::test
