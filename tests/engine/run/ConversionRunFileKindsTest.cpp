/*
 * Checks ConversionRun against inputs and folders of unusual kinds, using the ScriptedRunTest
 * fixture with its root folder, staging folder, file list, view and scripted converters. A staging
 * folder that is a link to elsewhere must refuse the whole run. A fifo or a link to a device is
 * reported as failed and never converted. Each kind of unusable output folder must refuse the run
 * once, before any converter starts.
 */
#include "ScriptedRun.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// The run over inputs and folders that are not what they seem: pipes, devices, links. They are
// made with POSIX calls, so these tests are left out of the Windows build; the converters are
// scripted all the same (see ScriptedRunTest).
using ConversionRunFileKindsTest = test::ScriptedRunTest;

// The staging path is made a link to another folder that holds a file of its own. The run must
// refuse with cause StagingFolder and name the path, and it must leave that file and the file list
// alone. It must start no converter and enable the commands again.
TEST_F(ConversionRunFileKindsTest, AnUnsafeStagingFolderIsNotUsed) {
    add("a.flac", "ok");
    const fs::path elsewhere = root / "elsewhere";
    fs::create_directories(elsewhere);
    std::ofstream(elsewhere / "tmp.wav") << "somebody's file";
    fs::create_directory_symlink(elsewhere, staging);

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    const auto& refusal = run->lastReport().refusal;
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(refusal->cause, RunRefusal::Cause::StagingFolder);
    EXPECT_NE(refusal->reason.find(staging), std::string::npos) << refusal->reason;
    EXPECT_EQ(run->lastReport().ending, RunReport::Ending::Refused);
    EXPECT_EQ(files.count(), 1);
    EXPECT_TRUE(fs::exists(elsewhere / "tmp.wav"));
    EXPECT_TRUE(converters.started().empty());
    EXPECT_EQ(view.commands.back(), Commands::Enabled);
}

TEST_F(ConversionRunFileKindsTest, AnInputThatIsNoRegularFileIsReportedAndNotConverted) {
    const fs::path fifo = root / "in/pipe.mp3";
    // A named pipe carries an audio extension, so that only the file kind can exclude it.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    files.append({fifo.string(), "pipe.mp3", "MP3"});
    // A link to /dev/zero resolves to a device, which also counts as not a regular file.
    fs::create_symlink("/dev/zero", root / "in/z.mp3");
    files.append({(root / "in/z.mp3").string(), "z.mp3", "MP3"});
    add("a.mp3", "ok");

    auto run = makeRun();
    run->runToEnd(betweenSteps);

    const RunReport& report = run->lastReport();
    ASSERT_EQ(report.failed.size(), 2u);
    EXPECT_EQ(report.failed[0].input, fifo.string());
    EXPECT_EQ(report.failed[0].reason, "Not a regular file.");
    EXPECT_EQ(report.failed[1].reason, "Not a regular file.");
    // The regular input still converts after the two refusals.
    EXPECT_EQ(report.converted, 1);
    // Refused before they were prepared, they finished without having started.
    EXPECT_EQ(view.events.front(), "failed " + fifo.string());
    EXPECT_EQ(std::count(view.events.begin(), view.events.end(), "started " + fifo.string()), 0);
    EXPECT_EQ(converters.startedWith("pipe.mp3"), 0);
    EXPECT_EQ(converters.startedWith("z.mp3"), 0);
    EXPECT_EQ(files.count(), 2) << "the refused files stay on the list";
}

TEST_F(ConversionRunFileKindsTest, AnUnusableOutputFolderIsRefusedOnceBeforeAnythingStarts) {
    struct Case {
        const char* name;
        // Each lambda builds the output folder's situation under root and returns the path to use.
        std::function<std::string()> prepare; // makes the folder's situation, gives its path
        const char* says;
    };
    const Case cases[] = {
        {"parent missing", [&] { return (root / "missing/out").string(); }, "does not exist"},
        {"dangling link",
         [&] {
             fs::create_symlink(root / "nowhere", root / "dangling");
             return (root / "dangling").string();
         },
         "not a folder"},
        {"a file",
         [&] {
             std::ofstream(root / "plain") << "x";
             return (root / "plain").string();
         },
         "not a folder"},
        {"the staging folder", [&] { return staging; }, "working folder"},
        {"inside the staging folder", [&] { return staging + "/sub"; }, "working folder"},
    };
    for (const Case& c : cases) {
        // The list is emptied each time, so that every run has exactly one input.
        files.clear();
        add("a.mp3", "ok");
        view.choices.outputFolder = c.prepare();
        auto run = makeRun();
        run->runToEnd(betweenSteps);

        const auto& refusal = run->lastReport().refusal;
        ASSERT_TRUE(refusal.has_value()) << c.name;
        EXPECT_EQ(refusal->cause, RunRefusal::Cause::OutputFolder) << c.name;
        EXPECT_NE(refusal->reason.find(c.says), std::string::npos)
            << c.name << ": " << refusal->reason;
        // Every refusal reason closes with the same sentence, whatever the cause.
        EXPECT_TRUE(refusal->reason.ends_with(" Nothing was converted.")) << refusal->reason;
        EXPECT_EQ(run->lastReport().ending, RunReport::Ending::Refused) << c.name;
        EXPECT_EQ(files.count(), 1) << c.name;
        EXPECT_TRUE(converters.started().empty()) << c.name;
        // The run must not have created the output folder inside the staging folder before
        // refusing.
        EXPECT_FALSE(fs::exists(staging + "/sub")) << c.name;
    }
}

} // namespace
} // namespace sonvark::engine
