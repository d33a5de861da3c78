#pragma once

#include <string>

namespace sonvark::app {

// The version the program shows in its caption. It is kept equal to the project version in
// CMakeLists.txt.
struct ProgramVersion {
    int major = 1;
    int minor = 0;
    int revision = 0;

    std::string text() const {
        return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(revision);
    }
};

inline constexpr ProgramVersion kProgramVersion{};

// "Sonvark - Ver 1.0.0".
inline std::string mainWindowCaption(const ProgramVersion& version = kProgramVersion) {
    return "Sonvark - Ver " + version.text();
}

} // namespace sonvark::app
