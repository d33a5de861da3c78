#pragma once

#include "engine/job/JobContext.h"

#include <string>

namespace sonvark::engine {

// What a run decides once, at the first file that asks, from the converter's own lists: who
// makes the AMR pieces and how converted pieces are cut. A later question, from another file
// side by side, keeps the first decision.
class ConverterDecisions {
public:
    // Forgets both decisions: a new run begins.
    void clear();

    AmrEncoder amrEncoder() const { return amrEncoder_; }
    PieceCutting pieceCutting() const { return pieceCutting_; }

    // Without an AMR encoder of its own the converter writes WAVE pieces that Sonvark encodes.
    // True when this call found that this build has no encoder either, which the user is told
    // once, at the first AMR file of the run.
    [[nodiscard]] bool decideAmrEncoder(const std::string& encoderList);

    // One decode cuts with the converter's "asegment" filter; a converter without it (the
    // Windows build that Sonvark ships is one) writes a command per piece, which gives the
    // same pieces.
    void decidePieceCutting(const std::string& filterList);

private:
    AmrEncoder amrEncoder_ = AmrEncoder::Undecided;
    PieceCutting pieceCutting_ = PieceCutting::Undecided;
};

} // namespace sonvark::engine
