/*
 * Checks that reportFileOver adds each ended file's verdict to a shared RunReport and returns the
 * outcome the view is told. A converted file raises the count and keeps a non-empty note. A failed
 * file is listed with its reason, and its note is dropped.
 */
#include "engine/run/ReportedFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

using Pieces = std::vector<std::string>;

// Files over one after another in one report: the counted pieces add up in order, a converted
// file counts and keeps its note, a failed one gives its reason and no note.
TEST(ReportedFileTest, AddsEachFileOverToTheReportAsConvertedOrFailed) {
    const Failure failed{Failure::Kind::ConverterFailed, "Error writing trailer"};
    struct Case {
        const char* input;
        FileVerdict verdict;
        const char* note;
        FileOutcome told;
    };
    // For c.mp3 the verdict's first list holds c0 and c1, but only the second list, c0, reaches
    // the outcome and the report.
    const Case cases[] = {
        {"a.mp3",
         {{"a0", "a1"}, {"a0", "a1"}, {}},
         "",
         {FileOutcome::Kind::Converted, "a.mp3", "", {"a0", "a1"}, ""}},
        {"b.avi",
         {{"b0"}, {"b0"}, {}},
         "Converted to MP3",
         {FileOutcome::Kind::Converted, "b.avi", "", {"b0"}, "Converted to MP3"}},
        {"c.mp3",
         {{"c0", "c1"}, {"c0"}, failed},
         "Converted to MP3",
         {FileOutcome::Kind::Failed, "c.mp3", "Error writing trailer", {"c0"}, ""}},
    };
    // The report is shared by all three cases, so counts and pieces build up: converted ends at 2,
    // and the pieces stay in file order.
    RunReport report;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        const FileOutcome told = reportFileOver(report, c.input, c.verdict, c.note);
        EXPECT_EQ(told.kind, c.told.kind);
        EXPECT_EQ(told.input, c.told.input);
        EXPECT_EQ(told.reason, c.told.reason);
        EXPECT_EQ(told.pieces, c.told.pieces);
        EXPECT_EQ(told.note, c.told.note);
    }
    EXPECT_EQ(report.converted, 2);
    EXPECT_EQ(report.pieces, (Pieces{"a0", "a1", "b0", "c0"}));
    ASSERT_EQ(report.failed.size(), 1u);
    EXPECT_EQ(report.failed[0].input, "c.mp3");
    EXPECT_EQ(report.failed[0].reason, "Error writing trailer");
    // The empty note of a.mp3 and the note of the failed c.mp3 are not kept, which leaves only the
    // note of b.avi.
    ASSERT_EQ(report.notes.size(), 1u);
    EXPECT_EQ(report.notes[0].input, "b.avi");
    EXPECT_EQ(report.notes[0].reason, "Converted to MP3");
}

} // namespace
} // namespace sonvark::engine
