#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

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

// The fake converter copied to `path`, where a program starts its converter, doing the same
// actions at every start whatever the command (see fakeconv's main.cpp). The actions go at the
// end of the copy, so that a program that copies its converter before it starts it keeps them.
// A copy of its own, not a link, so that the run's ending of stale converters, which goes by the
// program's path, never reaches another test's fake.
inline void placeActingConverter(const std::filesystem::path& path,
                                 const std::vector<std::string>& actions) {
    std::filesystem::copy_file(SONVARK_FAKECONV, path,
                               std::filesystem::copy_options::overwrite_existing);
    std::string text;
    for (const std::string& action : actions) {
        text += (text.empty() ? "" : "\n") + action;
    }
    char length[9];
    std::snprintf(length, sizeof length, "%08zx", text.size());
    std::ofstream out(path, std::ios::binary | std::ios::app);
    out << text << length << "fakeacts";
    if (!out) {
        throw std::runtime_error("cannot write the actions of " + path.string());
    }
}

} // namespace sonvark::test
