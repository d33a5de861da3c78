/*
 * Turns a planned file and a run's report into the text a plan dialog shows: a row of cells for
 * each piece, a summary line, the line while the pause search runs, and the line for a failed file
 * or a run that never started. Each function reads only its arguments.
 */
#include "engine/run/PlanRows.h"

#include "base/GetFile.h"
#include "engine/process/ConsoleRunner.h"

#include <cstdio>

namespace sonvark::engine {

namespace {

constexpr const char* kSourceTags = "(the source's)";

} // namespace

std::string planTime(std::int64_t milliseconds) {
    char text[32];
    // Example: 65040 ms gives 1:05.040. Minutes are not wrapped into hours, so 3725000 ms gives
    // 62:05.000.
    std::snprintf(text, sizeof text, "%lld:%02lld.%03lld",
                  static_cast<long long>(milliseconds / 60000),
                  static_cast<long long>(milliseconds / 1000 % 60),
                  static_cast<long long>(milliseconds % 1000));
    return text;
}

std::vector<PlanRow> planRows(const PlannedFile& plan) {
    std::vector<PlanRow> rows;
    rows.reserve(plan.pieces.size());
    for (const PlannedPiece& piece : plan.pieces) {
        PlanRow row;
        row.cells = {getFileName(piece.name), planTime(piece.startMilliseconds),
                     planTime(piece.lengthMilliseconds),
                     piece.tags ? piece.tags->title : std::string(kSourceTags),
                     piece.tags ? piece.tags->track : std::string(kSourceTags)};
        // The first cell holds only the file name; the full path is kept here for the tip.
        row.path = piece.name;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string planSummary(const PlannedFile& plan, const std::string& outputFolder) {
    const std::size_t count = plan.pieces.size();
    // Zero pieces gives "0 pieces" with no folder named.
    std::string text = count == 1 ? std::string("1 piece") : std::to_string(count) + " pieces";
    if (count > 0) {
        text += " in " + outputFolder;
    }
    if (!plan.note.empty()) {
        text += ". " + plan.note;
    }
    return text;
}

std::string planningText(double fraction) {
    // The share is truncated, not rounded: 0.999 shows 99%.
    return std::string(kPlanning) + " " + std::to_string(static_cast<int>(fraction * 100)) + "%";
}

std::optional<std::string> planFailureText(const FileOutcome& outcome) {
    if (outcome.kind != FileOutcome::Kind::Failed) {
        return std::nullopt;
    }
    return "The file cannot be planned: " + outcome.reason;
}

std::optional<std::string> planEndingText(const RunReport& report) {
    if (report.refusal) {
        return report.refusal->reason;
    }
    if (report.startFailure) {
        const auto message = startFailureMessage(*report.startFailure);
        // When startFailureMessage gives no message for the failure, a fixed sentence is used.
        return message ? message->text : std::string("The converter could not be started.");
    }
    return std::nullopt;
}

} // namespace sonvark::engine
