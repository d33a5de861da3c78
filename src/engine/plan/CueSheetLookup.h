#pragma once

#include "engine/plan/CueSheet.h"

#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// The sheet that holds an input's cuts and what was read from it.
struct FoundCueSheet {
    std::string path;
    platform::Result<std::vector<CueTrack>, CueError> tracks;
};

// Looks in the input's folder for its CUE sheet: first one named after the input
// ("Album.cue" or "Album.flac.cue" for "Album.flac", the extension in any case), then any other
// sheet there whose FILE line names the input. A sheet named after the input that cannot be read
// comes back with the reason, since the user meant it for this file; other sheets that cannot
// be read are passed over, being most likely another file's. Nothing when no sheet has tracks
// for the input. Sheets are only read, never written.
[[nodiscard]] std::optional<FoundCueSheet> findCueSheet(const std::string& inputPath);

} // namespace sonvark::engine
