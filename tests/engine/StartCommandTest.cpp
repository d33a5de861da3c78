/*
 * Checks how startCommand answers the file list and the piece length held in a recording view. An
 * empty list raises an "Add" message. An unusable length raises a "Split" message. In both of
 * those cases the view's commands and arm count stay untouched. A usable length disables the
 * commands and arms the start once. The fixture gives each test a host that collects messages, a
 * view that records commands and arming, and a one-file list.
 */
#include "engine/StartCommand.h"
#include "../support/TestHost.h"
#include "RecordingRunView.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

class StartCommandTest : public ::testing::Test {
protected:
    // A file is present by default so that only the condition under test can stop the start; the
    // empty-list test clears it again.
    void SetUp() override { files.append({"/music/a.mp3", "a.mp3", "MP3"}); }

    test::TestHost host;
    test::RecordingRunView view;
    filelist::FileList files;
};

TEST_F(StartCommandTest, AnEmptyListAsksForAFileAndChangesNothing) {
    files.clear();
    EXPECT_EQ(startCommand(host, view, files), StartResult::EmptyList);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Please add a file");
    EXPECT_EQ(host.messages[0].title, "Add");
    EXPECT_EQ(host.messages[0].icon, MessageIcon::Exclamation);
    EXPECT_TRUE(view.commands.empty());
    EXPECT_EQ(view.armed, 0);
}

TEST_F(StartCommandTest, RefusesAPieceLengthBelowOneWholeSecond) {
    const std::pair<const char*, int> cases[] = {
        {"0", 0},      {"-5", 0},  {"abc", 0}, {"", 0},
        {"1e12", 0},   {"0.4", 0}, {"0.5", 0}, // rounds to the even neighbour, 0
        {"600000", 2},                         // 600000 hours leave the 32-bit range
    };
    for (const auto& [split, unit] : cases) {
        // The same host collects messages across all cases, so it is emptied each pass for the
        // exactly-one-message check to hold.
        host.messages.clear();
        view.choices.splitText = split;
        view.choices.unitIndex = unit;
        EXPECT_EQ(startCommand(host, view, files), StartResult::InvalidPieceLength) << split;
        ASSERT_EQ(host.messages.size(), 1u) << split;
        EXPECT_EQ(host.messages[0].title, "Split");
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_TRUE(view.commands.empty()) << split;
        EXPECT_EQ(view.armed, 0) << split;
    }
}

TEST_F(StartCommandTest, AUsableLengthDisablesTheCommandsAndArmsTheStart) {
    const std::tuple<const char*, int, int> cases[] = {
        {"30", 0, 30}, {"1", 0, 1}, {"2.5", 1, 120}, {"1.5", 0, 2}, {"2", 2, 7200}};
    // The text is rounded to a whole number, halves going to the even neighbour, before the unit
    // applies: "2.5" with unit 1 gives 2 × 60 = 120 seconds, and "2" with unit 2 gives 7200.
    for (const auto& [split, unit, seconds] : cases) {
        view.choices.splitText = split;
        view.choices.unitIndex = unit;
        const auto length = usablePieceLength(view.choices);
        ASSERT_TRUE(length) << split;
        EXPECT_EQ(length->seconds(), seconds) << split;
    }
    view.choices.splitText = "30";
    view.choices.unitIndex = 0;
    EXPECT_EQ(startCommand(host, view, files), StartResult::Armed);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(view.commands, std::vector<Commands>{Commands::Disabled});
    EXPECT_EQ(view.armed, 1);
}

} // namespace
} // namespace sonvark::engine
