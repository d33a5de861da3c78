/*
 * Holds the run's two choices. Each starts Undecided, only the first call that finds it so sets
 * it, and it stays set until clear() begins a new run.
 */
#include "engine/job/ConverterDecisions.h"

#include "engine/amr/AmrNbEncoder.h"
#include "engine/ffmpeg/ConverterLists.h"

namespace sonvark::engine {

void ConverterDecisions::clear() {
    amrEncoder_ = AmrEncoder::Undecided;
    pieceCutting_ = PieceCutting::Undecided;
}

bool ConverterDecisions::decideAmrEncoder(const std::string& encoderList) {
    if (amrEncoder_ != AmrEncoder::Undecided) {
        return false; // another file side by side asked first
    }
    // The converter's own AMR-NB encoder comes first, and Sonvark's encoder second.
    if (listsAmrNbEncoder(encoderList)) {
        amrEncoder_ = AmrEncoder::Converter;
    } else if (AmrNbEncoder::available()) {
        amrEncoder_ = AmrEncoder::Sonvark;
    } else {
        amrEncoder_ = AmrEncoder::Nobody;
        // Only this call returns true, because every later call stops at the Undecided check.
        return true;
    }
    return false;
}

void ConverterDecisions::decidePieceCutting(const std::string& filterList) {
    if (pieceCutting_ != PieceCutting::Undecided) {
        return; // another file side by side asked first
    }
    // A filter list that names "asegment" gives OneDecode. Any other list gives CommandPerPiece.
    pieceCutting_ = listsFilter(filterList, "asegment") ? PieceCutting::OneDecode
                                                        : PieceCutting::CommandPerPiece;
}

} // namespace sonvark::engine
