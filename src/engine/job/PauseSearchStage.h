#pragma once

#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/ProgressShares.h"
#include "engine/job/RunningCommand.h"
#include "engine/job/StageResult.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace sonvark::engine {

// Searches the input's pauses, so that the pieces are cut in them: one command over the whole
// input, or for a long file, while a second core is free for it, two commands side by side over
// its two halves, whose texts are joined once both have ended, whichever ends first. A search
// that does not run through leaves the cuts at fixed lengths, and the file's report says so.
class PauseSearchStage {
public:
    // A file at least this long is searched in two halves when it may be: the search is mostly
    // decoding, which one converter does on one core.
    static constexpr std::int64_t kHalvedSearchMilliseconds = 60'000;

    explicit PauseSearchStage(std::vector<PieceSpan> fixedPlan);

    [[nodiscard]] StageResult start(JobFile& file, JobContext& context);
    [[nodiscard]] StageResult step(JobFile& file, JobContext& context);
    StopLook letEnd();

private:
    StageResult handleFirst(JobFile& file, JobContext& context, const CommandLook& look);
    StageResult join(JobFile& file, JobContext& context);

    std::vector<PieceSpan> plan_;
    std::optional<ProgressShares> shares_;
    // The whole input's search, or its first half's.
    RunningCommand first_;
    std::optional<CommandEnd> firstResult_;
    // The second half's search and where it starts in the input; 0 when the search is whole.
    RunningCommand second_;
    std::optional<CommandEnd> secondResult_;
    std::int64_t secondHalfStart_ = 0;
    // The input's length over the first half's: the bar follows the first half alone.
    double stretch_ = 1;
};

} // namespace sonvark::engine
