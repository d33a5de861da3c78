#pragma once

#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

namespace sonvark::test {

// A fresh program name that no other test or user process carries: "sv", this process's id and
// a random part, short enough for the kernel to list it whole.
inline std::string uniqueProgramName() {
    static std::mt19937 random(std::random_device{}());
    static unsigned counter = 0;
    return "sv" + std::to_string(getpid() % 100000) + "x" + std::to_string(random() % 1000) + "n" +
           std::to_string(++counter % 100);
}

// A converter reached through a link of the test's own name in `folder` (made when missing);
// the link's path is returned. A run ends stale converters by the path they were started
// through, so a path of its own keeps a test from ending anybody else's converters, and a
// process started through the link is listed under the test's name.
inline std::string linkConverter(const std::filesystem::path& converter,
                                 const std::filesystem::path& folder,
                                 const std::string& name = uniqueProgramName()) {
    std::filesystem::create_directories(folder);
    const std::filesystem::path link = folder / name;
    std::filesystem::create_symlink(converter, link);
    return link.string();
}

} // namespace sonvark::test
