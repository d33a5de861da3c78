#pragma once

#include "engine/job/FileJob.h"
#include "engine/process/ConverterProcess.h"
#include "engine/run/RunReport.h"

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace sonvark::engine {

// A stop of the run under way: every converter of the run is asked to end, those still there
// after a short while are killed, and the stop is over once every one of them is gone. It
// keeps how the run is to end then.
class StopSequence {
public:
    explicit StopSequence(ConverterProcesses& processes) : processes_(processes) {}

    // Asks every converter of the run to end; the looks that follow wait for them.
    void begin(RunReport::Ending ending);

    // One look at the files of the run while it stops: nothing once every converter is gone,
    // otherwise the milliseconds until the next look.
    [[nodiscard]] std::optional<int> look(const std::vector<std::unique_ptr<FileJob>>& jobs);

    // How the run ends once the stop is over.
    RunReport::Ending ending() const { return ending_; }

private:
    ConverterProcesses& processes_;
    RunReport::Ending ending_ = RunReport::Ending::Interrupted;
    std::chrono::steady_clock::time_point asked_;
    bool killSent_ = false;
};

} // namespace sonvark::engine
