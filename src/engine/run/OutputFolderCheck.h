#pragma once

#include "engine/process/Failure.h"

#include <string>

namespace sonvark::engine {

// Makes the output folder (one level, as a run always has), or fails with the sentence that
// tells the user what keeps it from being used: the folder above it is missing, a file or a
// link that leads nowhere has its name, nothing can be written into it, or it is Sonvark's
// working folder or lies inside it, which is emptied. Each of these would make every file of a
// run fail with the same header error from the converter, or, for the staging folder, have the
// pieces deleted at the next start; so the run checks the folder once and says what is wrong.
[[nodiscard]] EngineDone prepareOutputFolder(const std::string& outputFolder,
                                             const std::string& stagingFolder);

} // namespace sonvark::engine
