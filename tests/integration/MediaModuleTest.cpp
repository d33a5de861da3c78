// The media module: the programs start without FFmpeg's libraries, load them with the module on
// first use, and without the module do the same work through the converter's processes.

#include "engine/ffmpeg/MediaModule.h"
#include "MediaCorpus.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace sonvark::test {
namespace {

// The names of the libraries a program asks for at its start, from its dynamic section.
std::string neededLibraries(const std::string& program, const fs::path& scratch) {
    const auto read = runProgram({"/usr/bin/readelf", "-d", program}, scratch);
    EXPECT_EQ(read.status, 0) << read.err;
    std::istringstream lines(read.out);
    std::string needed;
    for (std::string line; std::getline(lines, line);) {
        if (line.find("(NEEDED)") != std::string::npos) {
            needed += line.substr(line.find('[')) + "\n";
        }
    }
    return needed;
}

TEST(MediaModule, ProgramsStartWithoutTheMediaLibraries) {
    TempTree tree;
    std::vector<std::string> programs{SONVARK_CLI};
    if (fs::exists(std::string(SONVARK_PROGRAM_DIR) + "/sonvark")) {
        programs.push_back(std::string(SONVARK_PROGRAM_DIR) + "/sonvark");
    }
    for (const std::string& program : programs) {
        SCOPED_TRACE(program);
        const std::string needed = neededLibraries(program, tree.root());
        // The C++ runtime is always there: an empty list would mean the section was not read.
        EXPECT_NE(needed.find("libstdc++"), std::string::npos) << needed;
        for (const char* library : {"libavformat", "libavcodec", "libavutil"}) {
            EXPECT_EQ(needed.find(library), std::string::npos) << library << " in\n" << needed;
        }
    }
}

TEST(MediaModule, LoadsOnlyAModuleOfThisBuild) {
    if (!engine::mediaModule()) {
        GTEST_SKIP() << "this build reads every file with the probe process";
    }
    TempTree tree;
    const std::string notAModule = tree / "sonvark-media.so";
    std::ofstream(notAModule) << "not a module";
    EXPECT_EQ(engine::loadMediaModule(tree / "missing.so"), nullptr);
    EXPECT_EQ(engine::loadMediaModule(notAModule), nullptr);
    // A real library without the module's entry.
    EXPECT_EQ(engine::loadMediaModule("libz.so.1"), nullptr);
    const engine::MediaModuleFunctions* module = engine::mediaModule();
    EXPECT_EQ(module->version, engine::kMediaModuleVersion);
    EXPECT_EQ(engine::mediaModule(), module) << "loaded once";
}

// The program copied alone into a folder of its own, beside a link to the converter but no
// module, against the built program with its module: the same pieces.
TEST(MediaModule, WithoutTheModuleTheConverterDoesTheSameWork) {
    TempTree tree;
    const fs::path scratch = tree.root() / "scratch";
    fs::create_directories(scratch);
    fs::create_directories(tree / "alone/data");
    fs::copy_file(SONVARK_CLI, tree / "alone/sonvark-cli");
    fs::create_symlink(fs::read_symlink(std::string(SONVARK_PROGRAM_DIR) + "/data/conv"),
                       tree / "alone/data/conv");
    ASSERT_FALSE(fs::exists(tree / "alone/sonvark-media.so"));
    const std::string input = tree / "tone.mp3";
    makeTone(input, scratch, "5.5");

    struct Case {
        const char* format;
        const char* extension;
    };
    for (const Case& each : {Case{"original", "mp3"}, Case{"wav", "wav"}}) {
        SCOPED_TRACE(each.format);
        std::map<std::string, std::string> written[2];
        const std::string programs[2] = {SONVARK_CLI, tree / "alone/sonvark-cli"};
        for (int which = 0; which < 2; ++which) {
            const std::string output = tree / (std::string(each.format) + std::to_string(which));
            std::vector<std::string> arguments{programs[which], "--jobs=1"};
            const auto settings = cliSettings(each.format, "2s", output);
            arguments.insert(arguments.end(), settings.begin(), settings.end());
            arguments.push_back(input);
            const ProgramResult run =
                runProgram(arguments, scratch, scratch,
                           {{"TMPDIR", scratch}, {"XDG_CONFIG_HOME", tree / "config"}});
            ASSERT_EQ(run.status, 0) << programs[which] << "\n" << run.out << run.err;
            for (const auto& entry : fs::directory_iterator(output)) {
                written[which][entry.path().filename().string()] = readWhole(entry.path());
            }
        }
        ASSERT_EQ(written[0].size(), 3u);
        EXPECT_EQ(written[0].begin()->first, std::string("tone00000.") + each.extension);
        EXPECT_TRUE(written[0] == written[1]) << "the pieces differ without the module";
    }
}

} // namespace
} // namespace sonvark::test
