#include "ScriptedRun.h"
#include "engine/run/FilesAtOnce.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// Files converted side by side: each keeps its own piece names and working files, and a
// failure of one leaves the other converted.
class ConversionRunSideBySideTest : public test::ScriptedRunTest {
protected:
    void SetUp() override {
        ScriptedRunTest::SetUp();
        if (usableFilesAtOnce(2, processorCores()) < 2) {
            GTEST_SKIP() << "one processor core: the run converts one file at a time";
        }
        options.filesAtOnce = 2;
    }

    void addIn(const std::string& folder, const std::string& name, const std::string& kind) {
        fs::create_directories(root / "in" / folder);
        addAt(root / "in" / folder / name, kind);
    }
};

TEST_F(ConversionRunSideBySideTest, OneFailingFileLeavesTheOtherConvertedAndIsReported) {
    add("good.wav", "meet");
    add("bad.wav", "meetfail");

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd();

    EXPECT_EQ(run->filesAtOnce(), 2);
    const RunReport& report = run->lastReport();
    EXPECT_EQ(report.ending, RunReport::Ending::Finished);
    EXPECT_EQ(report.converted, 1);
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_EQ(report.failed.front().input, input("bad.wav"));
    EXPECT_EQ(report.failed.front().reason, "Error while encoding: the fake encoder gave up");
    EXPECT_EQ(outputNames(),
              (std::vector<std::string>{"good00000.mp3", "good00001.mp3", "good00002.mp3"}));
    EXPECT_EQ(files.queue(), std::vector<std::string>{input("bad.wav")});
    EXPECT_NE(failureMessage(report).find("bad.wav"), std::string::npos);
    EXPECT_EQ(view.caption, "Done. 1 of 2 files failed.");
    // The bar showed the whole run and never went back.
    EXPECT_TRUE(std::is_sorted(view.fractions.begin(), view.fractions.end() - 1));
    EXPECT_FALSE(converters.anyRunning());
}

TEST_F(ConversionRunSideBySideTest, FilesAtOnceShareNoPieceNameAndNoWorkingFile) {
    // Two inputs of one base name in two folders, both FLAC files without a duration, so that
    // each is decoded into the staging folder before the two conversions meet.
    addIn("one", "song.flac", "nodurmeet");
    addIn("two", "song.flac", "nodurmeet");

    auto run = makeRun();
    ASSERT_EQ(run->start(), StartResult::Armed);
    run->runToEnd();

    EXPECT_EQ(run->lastReport().converted, 2);
    EXPECT_EQ(outputNames(), (std::vector<std::string>{"song (2)00000.mp3", "song (2)00001.mp3",
                                                       "song (2)00002.mp3", "song00000.mp3",
                                                       "song00001.mp3", "song00002.mp3"}));
    EXPECT_TRUE(startedEndingWith(" " + staging + "/tmp.wav"));
    EXPECT_TRUE(startedEndingWith(" " + staging + "/tmp2.wav"));
    EXPECT_FALSE(fs::exists(fs::path(staging) / "tmp.wav"));
    EXPECT_FALSE(fs::exists(fs::path(staging) / "tmp2.wav"));
}

} // namespace
} // namespace sonvark::engine
