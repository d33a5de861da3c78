#pragma once

#include <optional>
#include <string>

namespace sonvark::engine {

// What makes an output folder unusable. Each of these would make every file of a run fail
// with the same header error from the converter, or, for the staging folder, have the pieces
// deleted at the next start; so the run checks the folder once and says what is wrong.
enum class OutputFolderProblem {
    ParentMissing,  // it does not exist and cannot be made: the folder above it is missing
    NotAFolder,     // a file, or a link that leads nowhere, has its name
    NotWritable,    // it exists but nothing can be written into it
    InStagingFolder // it is Sonvark's working folder or lies inside it, which is emptied
};

// Makes the output folder (one level, as a run always has) and tells what keeps it from being
// used, if anything.
[[nodiscard]] std::optional<OutputFolderProblem>
prepareOutputFolder(const std::string& outputFolder, const std::string& stagingFolder);

// The sentence that tells the user why the folder cannot be used.
std::string outputFolderProblemText(const std::string& outputFolder, OutputFolderProblem problem);

} // namespace sonvark::engine
