#pragma once

#include "engine/run/RunReport.h"

#include <string>

namespace sonvark::display {

// The first line of what a front end says at the end of a run that was worked through or
// stopped by the user: how many files were converted into how many pieces and where, and how
// many failed or were stopped. For example "Done: 3 files converted into 12 pieces in
// /home/ann/Music; 1 file failed." Empty for a run that never started.
std::string endSummary(const engine::RunReport& report, const std::string& outputFolder);

// "1 file", "3 files"; "1 piece", "12 pieces".
std::string counted(size_t count, const char* one, const char* several);

} // namespace sonvark::display
