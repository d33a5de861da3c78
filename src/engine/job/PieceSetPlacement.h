#pragma once

#include "engine/ffmpeg/PieceNaming.h"
#include "engine/job/FileVerdict.h"
#include "engine/job/JobFile.h"
#include "engine/plan/PieceNames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_set>

namespace sonvark::engine {

// The sets of pieces a run writes: the base name each file's pieces take, reserved within the
// run and against other processes writing into the folder, and what becomes of the set when its
// file is over (the older set's pieces beyond it go, a failed command's piece cut short goes, a
// stopped file's pieces go) before the name is given up. The names are chosen across the whole
// run, so that no piece replaces an input or another file's piece.
class PieceSetPlacement {
public:
    // Forgets every name: a new run begins.
    void clear();

    // Notes an input of the run, whose file no piece may replace; a path already noted is not
    // looked up again.
    void protectInput(const std::string& path);

    // Chooses and reserves the base name of an input's pieces. An older set of the name is
    // replaced (when the file is complete), passed over for the next free "(2)" name, or makes
    // the run skip the file (nothing), as `existingSet` (one of settings' kExisting values)
    // says. A plan takes no reservation, since it writes nothing.
    [[nodiscard]] std::optional<std::string>
    reserve(const std::string& folder, const std::string& input, const std::string& extension,
            PieceNaming naming, std::int16_t existingSet, bool planning);

    // The file's conversion is over as the verdict says: its temporaries go, its pieces are
    // protected, a failed file keeps only the pieces that count, a converted one's older set
    // beyond it goes, and then its name is given up.
    void placeSet(const JobFile& file, const FileVerdict& verdict);

    // The file was stopped and nothing writes any more: every piece it wrote goes, and its name
    // is given up.
    void dropStopped(const JobFile& file);

private:
    void release(const JobFile& file);
    void removeTemporaries(const JobFile& file);

    PieceNames names_;
    std::unordered_set<std::string> protectedInputs_; // paths already given to names_
};

} // namespace sonvark::engine
