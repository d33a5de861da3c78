#pragma once

#include "engine/job/FileVerdict.h"
#include "engine/job/PlannedPieces.h"
#include "engine/run/RunReport.h"
#include "engine/run/RunView.h"

#include <string>
#include <vector>

namespace sonvark::engine {

// Adds a file whose conversion is over to the run's report: the pieces that count, and the file
// converted (with what was done otherwise than asked, if anything) or failed with its reason.
// Gives what the front end is told of the file; a failed file's note is not told, since the
// failure says more.
[[nodiscard]] FileOutcome reportFileOver(RunReport& report, const std::string& input,
                                         const FileVerdict& verdict, const std::string& note);

// Adds a file that a run which only plans has planned to the run's report: one more file and
// its pieces. Gives the plan the front end is shown.
[[nodiscard]] PlannedFile reportFilePlanned(RunReport& report, const JobFile& file,
                                            const settings::OptionValues& options,
                                            const std::vector<PieceSpan>& plan);

} // namespace sonvark::engine
