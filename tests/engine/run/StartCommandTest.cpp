/*
 * Checks how the start command handles the typed piece length. An empty file list stops it first.
 * A text that gives no usable length is refused with a message that depends on the unit. Only a
 * usable length disables the commands and arms the start once. The recording view holds the
 * choices the command reads (split text and unit index) and records each command state it was
 * given and how often the start was armed. SetUp gives every test one file, so the length check is
 * reached.
 */
#include "engine/run/StartCommand.h"
#include "../RecordingRunView.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

class StartCommandTest : public ::testing::Test {
protected:
    void SetUp() override { files.append({"/music/a.mp3", "a.mp3", "MP3"}); }

    test::RecordingRunView view;
    filelist::FileList files;
};

TEST_F(StartCommandTest, AnEmptyListAsksForAFileAndChangesNothing) {
    // With the fixture's only row removed, the command must stop on the empty list, before any
    // command state is set or the start is armed.
    files.clear();
    EXPECT_EQ(startCommand(view, files), StartResult::EmptyList);
    EXPECT_TRUE(view.commands.empty());
    EXPECT_EQ(view.armed, 0);
}

TEST_F(StartCommandTest, RefusesAPieceLengthBelowOneWholeSecond) {
    const std::string tooShort = "The split length must be a whole number of seconds, at least 1.";
    const std::string tooLong =
        "The split length is too long: it must be at most 2147483647 seconds.";
    const std::string noChapter =
        "The number of chapters a piece holds must be a whole number, at least 1.";
    // Each case is text, unit index and expected refusal: unit 3 refuses with the chapter text,
    // units 0 and 2 with a seconds text. For example, 600000 in unit 2 is 600000 × 3600 =
    // 2,160,000,000 seconds, above 2,147,483,647, so it is too long, while "0.4" and "0.5" both
    // round to 0 and fall below 1.
    const std::tuple<const char*, int, const std::string&> cases[] = {
        {"0", 3, noChapter},
        {"abc", 3, noChapter},
        {"0", 0, tooShort},
        {"-5", 0, tooShort},
        {"abc", 0, tooShort},
        {"", 0, tooShort},
        {"1e12", 0, tooLong},
        {"0.4", 0, tooShort},
        {"0.5", 0, tooShort},   // rounds to the even
                                // neighbour, 0
        {"600000", 2, tooLong}, // 600000 hours leave the 32-bit range
    };
    for (const auto& [split, unit, refusal] : cases) {
        view.choices.splitText = split;
        view.choices.unitIndex = unit;
        // The same view is reused for every case, so the empty command list and zero arm count
        // also show that no earlier case left a trace.
        EXPECT_EQ(startCommand(view, files), StartResult::InvalidPieceLength) << split;
        EXPECT_EQ(pieceLengthRefusalText(view.choices), refusal) << split;
        EXPECT_TRUE(view.commands.empty()) << split;
        EXPECT_EQ(view.armed, 0) << split;
    }
}

TEST_F(StartCommandTest, AUsableLengthDisablesTheCommandsAndArmsTheStart) {
    // Rounding comes before scaling: "2.5" in unit 1 gives 120, which is 2 × 60 and not 150, "1.5"
    // in unit 0 gives 2, and unit 2 scales by 3600, so "2" gives 7200.
    const std::tuple<const char*, int, int> cases[] = {
        {"30", 0, 30}, {"1", 0, 1}, {"2.5", 1, 120}, {"1.5", 0, 2}, {"2", 2, 7200}};
    for (const auto& [split, unit, seconds] : cases) {
        view.choices.splitText = split;
        view.choices.unitIndex = unit;
        const auto length = usablePieceLength(view.choices);
        ASSERT_TRUE(length) << split;
        EXPECT_EQ(length->seconds(), seconds) << split;
    }
    // Chapters count as they are typed, and the whole file reads no number at all.
    const std::tuple<const char*, int, int, bool> others[] = {
        {"3", 3, 3, false}, {"1.5", 3, 2, false}, {"", 4, 0, true}, {"0", 4, 0, true}};
    // Chapters round the same way ("1.5" gives 2), and unit 4 accepts "" and "0", which the
    // seconds units refuse, reporting zero chapters; every case here has zero seconds.
    for (const auto& [split, unit, chapters, whole] : others) {
        view.choices.splitText = split;
        view.choices.unitIndex = unit;
        const auto length = usablePieceLength(view.choices);
        ASSERT_TRUE(length) << split;
        EXPECT_EQ(length->chaptersPerPiece(), chapters) << split;
        EXPECT_EQ(length->wholeFile(), whole) << split;
        EXPECT_EQ(length->seconds(), 0) << split;
    }
    view.choices.splitText = "30";
    view.choices.unitIndex = 0;
    // Only a usable length arms the start: the view gets exactly one Disabled command state and
    // one arm.
    EXPECT_EQ(startCommand(view, files), StartResult::Armed);
    EXPECT_EQ(view.commands, std::vector<Commands>{Commands::Disabled});
    EXPECT_EQ(view.armed, 1);
}

} // namespace
} // namespace sonvark::engine
