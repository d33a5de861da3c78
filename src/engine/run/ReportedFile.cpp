/*
 * Records the end of a file (converted, failed or planned) in the RunReport and returns what the
 * front end is told.
 */
#include "engine/run/ReportedFile.h"

namespace sonvark::engine {

FileOutcome reportFileOver(RunReport& report, const std::string& input, const FileVerdict& verdict,
                           const std::string& note) {
    // Counted pieces are added even for a failed file, so report.pieces lists them as well.
    report.pieces.insert(report.pieces.end(), verdict.counted.begin(), verdict.counted.end());
    if (!verdict.outcome) {
        const std::string& reason = verdict.outcome.error().text;
        report.failed.push_back({input, reason});
        return {FileOutcome::Kind::Failed, input, reason, verdict.counted};
    }
    ++report.converted;
    // A note is kept only for a converted file; a failed file drops it.
    if (!note.empty()) {
        report.notes.push_back({input, note});
    }
    return {FileOutcome::Kind::Converted, input, {}, verdict.counted, note};
}

PlannedFile reportFilePlanned(RunReport& report, const JobFile& file,
                              const settings::OptionValues& options,
                              const std::vector<PieceSpan>& plan) {
    PlannedFile planned = plannedFile(file, options, plan);
    ++report.planned;
    report.plannedPieces += planned.pieces.size();
    return planned;
}

} // namespace sonvark::engine
