#pragma once

#include "engine/job/PlannedPieces.h"
#include "engine/run/RunReport.h"
#include "engine/run/RunView.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// What a window shows of a file's plan, the same in every window: a line on the plan and a
// row a piece.

// The line while the plan is being made.
inline constexpr const char* kPlanning = "Planning...";

// The titles of a plan's columns, in the order of a row's cells.
inline constexpr std::array<const char*, 5> kPlanColumns = {"Name", "Start", "Length", "Title",
                                                            "Track"};

// One planned piece as the windows show it: the cells in the order of the columns, and the
// piece's full path for a tip.
struct PlanRow {
    std::array<std::string, kPlanColumns.size()> cells;
    std::string path;
};

// A time in the input as minutes, seconds and milliseconds: "1:05.040".
[[nodiscard]] std::string planTime(std::int64_t milliseconds);

// The rows of a file's plan, one a piece. A piece that keeps the source's tags says so in its
// title and track cells.
[[nodiscard]] std::vector<PlanRow> planRows(const PlannedFile& plan);

// The line over a file's rows: how many pieces go where, and what the run would do otherwise
// than asked.
[[nodiscard]] std::string planSummary(const PlannedFile& plan, const std::string& outputFolder);

// The line while the pause search goes, with its share done: "Planning... 40%".
[[nodiscard]] std::string planningText(double fraction);

// The line for a file that cannot be planned, or nothing for one that was.
[[nodiscard]] std::optional<std::string> planFailureText(const FileOutcome& outcome);

// What kept the plan from starting (the piece length, the output folder, or a converter that
// cannot be started), or nothing when it ran.
[[nodiscard]] std::optional<std::string> planEndingText(const RunReport& report);

} // namespace sonvark::engine
