// The command-line program in this process, with a stand-in converter that refuses every file,
// in a tree of the test's own: what it prints before, during and after a run.
#include "cli/CliProgram.h"

#include "../support/ConverterLink.h"
#include "../support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <sys/stat.h>

namespace sonvark::cli {
namespace {

using test::makeFolder;
using test::TemporaryFolder;
using test::writeFile;

size_t occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

class CliRunTest : public ::testing::Test {
protected:
    CliRunTest() {
        makeFolder(root / "program");
        makeFolder(root / "program/data");
        // Every file is damaged: the converter names the reason on its last line and fails.
        test::placeActingConverter(
            root / "program/data/conv",
            {"eprint:Input #0: damaged input\\n",
             "eprint:Broken frame header: Invalid data found when processing input\\n", "exit:1"});
        makeFolder(root / "album");
        for (const char* name : {"Track 1.wav", "Track 2.MP3", "cover.jpg", "notes.txt"}) {
            writeFile(root / (std::string("album/") + name), "sound");
        }
    }

    int run(const std::vector<std::string>& arguments) {
        const CliEnvironment environment{
            root / "program", root / "config", root / "output", root / "stage-", out, err,
        };
        return runCli(arguments, environment);
    }

    TemporaryFolder root;
    std::ostringstream out;
    std::ostringstream err;
};

// A folder brings only the files of a supported kind and says how many it left aside; a cover
// picture is no failure. Each file's failure is printed once, in the summary, with its reason,
// and no message carries the window's dialog title.
TEST_F(CliRunTest, AFolderTakesSupportedFilesAndEachFailureIsPrintedOnce) {
    const int status = run({"-f", "ogg", "-o", root / "output", root / "album"});
    const std::string all = out.str() + err.str();

    EXPECT_NE(out.str().find("Settings:\n  Format:       OGG  (option)\n"), std::string::npos)
        << out.str();
    EXPECT_LT(out.str().find("Settings:"), out.str().find("Track 1.wav"))
        << "the settings come before the run";
    EXPECT_NE(out.str().find(root / "album" + ": 2 files to convert, 2 files skipped "
                                              "(not a supported extension)\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(all.find("cover.jpg"), std::string::npos);
    EXPECT_NE(out.str().find("Converted: 0 of 2 files\nFailed: 2\n"), std::string::npos)
        << out.str();
    EXPECT_EQ(occurrences(all, "Invalid data found when processing input"), 2u) << all;
    EXPECT_EQ(occurrences(all, "Track 1.wav"), 2u) << "its progress line and its summary entry\n"
                                                   << all;
    EXPECT_EQ(all.find("Report"), std::string::npos) << all;
    EXPECT_EQ(status, 1);
}

} // namespace
} // namespace sonvark::cli
