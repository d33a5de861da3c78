#pragma once

#include "engine/job/JobFile.h"
#include "engine/job/StageResult.h"
#include "engine/process/Failure.h"

#include <string>
#include <vector>

namespace sonvark::engine {

// What became of one file whose conversion is over.
struct FileVerdict {
    // Every piece the conversion wrote, whole or not, in name order: none of them may be
    // replaced by a later file of the run.
    std::vector<std::string> written;
    // The pieces that count: a converter that failed was writing when it stopped (a full disk,
    // a folder that went away), so the pieces of its last command are cut short and left out.
    std::vector<std::string> counted;
    // Converted, or why the file failed.
    EngineDone outcome;
};

// Judges the file by the pieces it wrote and by how its conversion ended.
[[nodiscard]] FileVerdict judgeFile(const JobFile& file, const FileOver& over);

} // namespace sonvark::engine
