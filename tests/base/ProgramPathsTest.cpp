// Where the program finds its sound, manual and converter: in its build folder, in an
// installed prefix and in a portable folder.
#include "base/ProgramPaths.h"
#include "base/InstallLayout.h"
#include "platform/FileSystem.h"

#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <set>

namespace sonvark {
namespace {

TEST(ProgramFiles, EachLayoutFindsItsOwnFiles) {
    // existing is the whole file system for a case: the fake existence check answers yes only for
    // these paths. dataFolder and converterPath are what find must pick from them.
    struct Case {
        const char* layout;
        std::string executableFolder;
        std::set<std::string> existing;
        std::string dataFolder;
        std::string converterPath;
    };
    // The fifth case keeps the executable folder because sound.wav is there, even with installed
    // folders present. The third gives the libexec converter even though that folder is not
    // listed. When nothing exists, the executable folder is used so that data/conv is the path
    // reported missing.
    const Case cases[] = {
        {"build folder",
         "/home/ann/sonvark/build/bin",
         {"/home/ann/sonvark/build/bin/data", "/home/ann/sonvark/build/bin/sound.wav"},
         "/home/ann/sonvark/build/bin",
         "/home/ann/sonvark/build/bin/data/conv"},
        {"installed in /usr",
         "/usr/bin",
         {"/usr/libexec/sonvark", "/usr/share/sonvark"},
         "/usr/share/sonvark",
         "/usr/libexec/sonvark/conv"},
        {"installed in a prefix of its own, converter link missing",
         "/opt/sonvark/bin",
         {"/opt/sonvark/share/sonvark"},
         "/opt/sonvark/share/sonvark",
         "/opt/sonvark/libexec/sonvark/conv"},
        {"portable Windows folder",
         "C:/Program Files/Sonvark",
         {"C:/Program Files/Sonvark/data", "C:/Program Files/Sonvark/sound.wav"},
         "C:/Program Files/Sonvark",
         "C:/Program Files/Sonvark/data/conv"},
        {"a program folder inside an installed tree keeps its own files",
         "/usr/local/bin",
         {"/usr/local/bin/sound.wav", "/usr/local/share/sonvark", "/usr/local/libexec/sonvark"},
         "/usr/local/bin",
         "/usr/local/bin/data/conv"},
        {"nothing there: the program folder, so that data/conv is named as missing",
         "/tmp/unpacked",
         {},
         "/tmp/unpacked",
         "/tmp/unpacked/data/conv"},
        {"the root folder", "/", {"/data"}, "/", "/data/conv"},
    };
    for (const Case& c : cases) {
        // The lambda stands in for the file system. The two strings are walked from the executable
        // folder to reach the installed converter and data folders, so /usr/bin with
        // ../share/sonvark gives /usr/share/sonvark.
        const ProgramFiles files = ProgramFiles::find(
            c.executableFolder,
            [&c](const std::string& path) { return c.existing.count(path) > 0; },
            "../libexec/sonvark", "../share/sonvark");
        EXPECT_EQ(files.dataFolder, c.dataFolder) << c.layout;
        EXPECT_EQ(files.converterPath, c.converterPath) << c.layout;
    }
}

TEST(ProgramFiles, RelativeFoldersAreWalkedStepByStep) {
    struct Case {
        std::string folder, relative, joined;
    };
    // Worked cases: a trailing slash, "./" and empty segments are dropped. ".." at the root stays
    // at the root, so /bin plus three ".." gives /share. Backslashes come out as forward slashes,
    // a relative start stays relative, and blanks in names are kept.
    const Case cases[] = {
        {"/usr/bin", "../share/sonvark", "/usr/share/sonvark"},
        {"/usr/bin/", "./../libexec//sonvark", "/usr/libexec/sonvark"},
        {"/bin", "../../../share", "/share"},
        {"C:\\Sonvark\\bin", "../share/sonvark", "C:/Sonvark/share/sonvark"},
        {"relative/bin", "../share", "relative/share"},
        {"/opt/a b/bin", "../lib/x86_64-linux-gnu/sonvark",
         "/opt/a b/lib/x86_64-linux-gnu/sonvark"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(joinRelative(c.folder, c.relative), c.joined) << c.folder << " + " << c.relative;
    }
}

// The build writes the relative folders of its install rules; on the real file system an
// installed tree and a program folder are told apart by what they hold.
TEST(ProgramFiles, TheBuildsInstallFoldersAreFoundOnDisk) {
    test::TemporaryFolder root("program-files");
    const std::string prefix = root / "prefix";
    std::filesystem::create_directories(prefix + "/bin");
    // Both folders are built from the build's own relative install folders, so the test follows
    // wherever the install rules put them.
    const std::string data = joinRelative(prefix + "/bin", kInstalledDataFolder);
    const std::string converter = joinRelative(prefix + "/bin", kInstalledConverterFolder);
    std::filesystem::create_directories(data);
    std::filesystem::create_directories(converter);
    const auto exists = [](const std::string& path) { return platform::pathExists(path); };

    // find gets no relative folders here, and the expectations require its defaults to reach the
    // same folders the build constants named.
    const ProgramFiles installed = ProgramFiles::find(prefix + "/bin", exists);
    EXPECT_EQ(installed.dataFolder, data);
    EXPECT_EQ(installed.converterPath, converter + "/conv");

    // The empty strings fill fields this test does not read. The last two carry the found folders,
    // from which soundFile, manualFile and converter are built.
    const ProgramPaths paths = ProgramPaths{
        prefix + "/bin", "", "", "", "", installed.dataFolder, installed.converterPath};
    EXPECT_EQ(paths.soundFile(), data + "/sound.wav");
    EXPECT_EQ(paths.manualFile(), data + "/sonvark.html");
    EXPECT_EQ(paths.converter(), converter + "/conv");

    // A program folder named through the environment brings its own files.
    const std::string portable = root / "portable";
    test::makeFolder(portable);
    test::makeFolder(portable + "/data");
    // The lookup answers only SONVARK_PROGRAM_FOLDER and gives null for every other name. The
    // named folder's own layout then replaces the installed data and converter folders.
    const ProgramPaths overridden = paths.withOverrides([&portable](const char* name) {
        return std::string(name) == "SONVARK_PROGRAM_FOLDER" ? portable.c_str() : nullptr;
    });
    EXPECT_EQ(overridden.programFolder, portable);
    EXPECT_EQ(overridden.soundFile(), portable + "/sound.wav");
    EXPECT_EQ(overridden.converter(), portable + "/data/conv");

    // Paths made without the new fields keep the program folder's layout.
    const ProgramPaths plain{portable, "", "", "", ""};
    EXPECT_EQ(plain.manualFile(), portable + "/sonvark.html");
    EXPECT_EQ(plain.converter(), portable + "/data/conv");
}

} // namespace
} // namespace sonvark
