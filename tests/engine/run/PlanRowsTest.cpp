/*
 * Checks the text the plan view shows for each file. planTime writes milliseconds as minutes,
 * seconds and milliseconds. planRows turns each planned piece into five cells: name, start, length
 * and two tags. planSummary counts the pieces and adds the plan's reason. The planning, failure
 * and ending functions give the status line's text, or nothing when there is nothing to say.
 */
#include "engine/run/PlanRows.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

// Minutes are never folded into hours: 3600000 ms shows as "60:00.000", and 36000007 ms as
// "600:00.007". 65040 ms splits into 1 min, 5 s and 40 ms, giving "1:05.040".
TEST(PlanRows, TimesReadAsMinutesSecondsAndMilliseconds) {
    const struct {
        std::int64_t milliseconds;
        const char* text;
    } cases[] = {
        {0, "0:00.000"},        {999, "0:00.999"},      {65040, "1:05.040"},
        {3599999, "59:59.999"}, {3600000, "60:00.000"}, {36000000 + 7, "600:00.007"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(planTime(c.milliseconds), c.text) << c.milliseconds;
    }
}

TEST(PlanRows, NumberedPiecesShowTheirNameTimesAndTagsAndWholeFilesTheSourcesTags) {
    PlannedFile plan{"/in/Book.m4b", {}, {}};
    plan.pieces.push_back({"/out/Book00000.mp3", 0, 61500, PieceTags{"Opening", "1/2"}});
    plan.pieces.push_back({"/out/Book00001.mp3", 61500, 2000, PieceTags{"Book (2/2)", "2/2"}});
    const std::vector<PlanRow> rows = planRows(plan);
    ASSERT_EQ(rows.size(), 2U);
    // The first cell drops the folder, while the row's path keeps it. The second and third cells
    // are the start and the length, not the end: a start of 61500 ms shows "1:01.500" and a length
    // of 2000 ms shows "0:02.000".
    EXPECT_EQ(rows[0].cells, (std::array<std::string, 5>{"Book00000.mp3", "0:00.000", "1:01.500",
                                                         "Opening", "1/2"}));
    EXPECT_EQ(rows[1].cells, (std::array<std::string, 5>{"Book00001.mp3", "1:01.500", "0:02.000",
                                                         "Book (2/2)", "2/2"}));
    EXPECT_EQ(rows[1].path, "/out/Book00001.mp3");
    EXPECT_EQ(planSummary(plan, "/out"), "2 pieces in /out");

    // A piece whose tags are nullopt shows "(the source's)" in both tag cells. The plan's reason
    // follows the count after a full stop.
    PlannedFile whole{"/in/Song.flac",
                      {{"/out/Song.ogg", 0, 3000, std::nullopt}},
                      "It has no chapters, so it is converted whole."};
    const std::vector<PlanRow> kept = planRows(whole);
    ASSERT_EQ(kept.size(), 1U);
    EXPECT_EQ(kept[0].cells[0], "Song.ogg");
    EXPECT_EQ(kept[0].cells[3], "(the source's)");
    EXPECT_EQ(kept[0].cells[4], "(the source's)");
    EXPECT_EQ(planSummary(whole, "/out"),
              "1 piece in /out. It has no chapters, so it is converted whole.");
}

TEST(PlanRows, AFileCutAsItGoesHasNoRowsAndSaysWhy) {
    // With no pieces, the summary names no folder and gives only the count and the reason.
    const PlannedFile plan{"/in/Stream.mp3", {}, "Its length is not known."};
    EXPECT_TRUE(planRows(plan).empty());
    EXPECT_EQ(planSummary(plan, "/out"), "0 pieces. Its length is not known.");
}

TEST(PlanRows, TheLineTellsTheSearchsShareAFailedFileAndWhatKeptThePlanFromStarting) {
    EXPECT_EQ(planningText(0.0), "Planning... 0%");
    // 0.427 shows as 42%, not 43%, so the share is cut down rather than rounded.
    EXPECT_EQ(planningText(0.427), "Planning... 42%");

    FileOutcome planned;
    planned.input = "/in/a.mp3";
    // An outcome left at its default kind gives no failure line, while a Failed one puts its
    // reason after a fixed lead-in.
    EXPECT_EQ(planFailureText(planned), std::nullopt);
    FileOutcome failed{FileOutcome::Kind::Failed, "/in/a.mp3", "It holds no audio.", {}};
    EXPECT_EQ(planFailureText(failed), "The file cannot be planned: It holds no audio.");

    RunReport ran;
    ran.ending = RunReport::Ending::Finished;
    // A finished run with no refusal and no start failure leaves the line unchanged.
    EXPECT_EQ(planEndingText(ran), std::nullopt);
    RunReport refused;
    refused.refusal = RunRefusal{RunRefusal::Cause::OutputFolder, "The folder cannot be written."};
    EXPECT_EQ(planEndingText(refused), "The folder cannot be written.");
    // A converter that cannot be found is named in the failure's own words; a failure that
    // carries no message for the user still says that the converter did not start.
    RunReport missing;
    missing.startFailure = Failure{Failure::Kind::ConverterNotFound, "File or command not found"};
    EXPECT_EQ(planEndingText(missing), "File or command not found");
    RunReport tooLong;
    tooLong.startFailure = Failure{Failure::Kind::TooLong, "The command is too long."};
    EXPECT_EQ(planEndingText(tooLong), "The converter could not be started.");
}

} // namespace
} // namespace sonvark::engine
