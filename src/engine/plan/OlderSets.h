#pragma once

#include "engine/ffmpeg/PieceNaming.h"
#include "platform/FileSystem.h"
#include "settings/ConversionChoices.h"

#include <string>
#include <vector>

namespace sonvark::engine {

// Whether any of a folder's entries is a piece of the base name and extension: an older set
// that a run would replace, keep beside its new one or skip.
[[nodiscard]] bool holdsPieces(const std::vector<platform::FolderEntry>& entries,
                               const std::string& baseName, const std::string& extension,
                               PieceNaming naming);

// What a run names one input's pieces, as far as it is known before the run: the extension
// comes from the chosen format (an input whose audio is kept as it is is looked for under its
// own extension, since only its probe tells the kept one), the naming from the piece length.
struct ExpectedPieces {
    std::string folder;
    std::string extension; // empty: the input's own
    PieceNaming naming = PieceNaming::numbered;
};

// How a run with these choices names its pieces.
[[nodiscard]] ExpectedPieces expectedPieces(const settings::ConversionChoices& choices);

// The inputs, in their order, whose pieces are already in the folder under the base name a run
// would choose first for them (their own, shortened as the run shortens it). One listing of the
// folder serves all of them.
[[nodiscard]] std::vector<std::string> inputsWithOlderSets(const std::vector<std::string>& inputs,
                                                           const ExpectedPieces& expected);

} // namespace sonvark::engine
