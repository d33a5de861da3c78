/*
 * Checks the one-line summary that endSummary writes at the end of a run, against exact sentences
 * for reports built by a helper. The cases cover singular and plural counts and a run where no
 * file was converted. They also cover failures added after a semicolon, and an interrupted run
 * that names the files stopped before their end. Refused and Stopped endings must give an empty
 * summary.
 */
#include "display/EndMessage.h"

#include <gtest/gtest.h>

namespace sonvark::display {
namespace {

using engine::RunReport;

// Builds a report with the given counts. Pieces and stopped files repeat one path, and failed
// inputs get numbered names, so only the counts differ between cases.
RunReport report(RunReport::Ending ending, int converted, size_t pieces, size_t failed,
                 size_t stopped) {
    RunReport r;
    r.ending = ending;
    r.converted = converted;
    r.pieces.assign(pieces, "/out/piece.mp3");
    for (size_t i = 0; i < failed; ++i) {
        r.failed.push_back({"/in/bad" + std::to_string(i) + ".mp3", "Invalid data"});
    }
    r.stopped.assign(stopped, "/in/long.mp3");
    return r;
}

TEST(EndMessageTest, SaysHowManyFilesBecameHowManyPiecesAndWhere) {
    struct Case {
        const char* name;
        RunReport report;
        const char* summary;
    };
    using E = RunReport::Ending;
    const Case cases[] = {
        {"one file, one piece", report(E::Finished, 1, 1, 0, 0),
         "Done: 1 file converted into 1 piece in /out."},
        {"all well", report(E::Finished, 3, 12, 0, 0),
         "Done: 3 files converted into 12 pieces in /out."},
        {"some failed", report(E::Finished, 2, 7, 1, 0),
         "Done: 2 files converted into 7 pieces in /out; 1 file failed."},
        {"all failed", report(E::Finished, 0, 0, 2, 0), "Done: no file converted; 2 files failed."},
        {"stopped", report(E::Interrupted, 1, 4, 0, 1),
         "Stopped: 1 file converted into 4 pieces in /out; 1 file was stopped before the end (no "
         "pieces kept)."},
        {"stopped at once", report(E::Interrupted, 0, 0, 0, 2),
         "Stopped: no file converted; 2 files were stopped before the end (no pieces kept)."},
        {"refused", report(E::Refused, 0, 0, 0, 0), ""},
        {"converter missing", report(E::Stopped, 0, 0, 0, 0), ""},
    };
    for (const Case& c : cases) {
        // All cases share one EXPECT line, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(endSummary(c.report, "/out"), c.summary);
    }
}

} // namespace
} // namespace sonvark::display
