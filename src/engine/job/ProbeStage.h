#pragma once

#include "engine/ffmpeg/KeptAudio.h"
#include "engine/job/JobContext.h"
#include "engine/job/JobFile.h"
#include "engine/job/RunningCommand.h"
#include "engine/job/StageResult.h"

#include <optional>

namespace sonvark::engine {

// Reads the input's duration and, when the original audio is to be kept, the kind of audio it
// holds: in process where the run can, otherwise from the converter's probe. A FLAC input whose
// probe gives no duration goes on to be decoded; every other input goes on to its conversion, with
// or without a duration.
class ProbeStage {
public:
    [[nodiscard]] StageResult start(JobFile& file, JobContext& context);
    [[nodiscard]] StageResult step(JobFile& file, JobContext& context);
    StopLook letEnd() { return command_.letEnd(); }

private:
    StageResult handle(JobFile& file, const JobContext& context, const CommandLook& look);
    // The file's duration is known, or known to be missing: what follows, with the kind of
    // audio that pieces keeping the original audio would have.
    static StageResult probed(JobFile& file, const std::optional<KeptAudio>& kept);

    RunningCommand command_;
};

} // namespace sonvark::engine
