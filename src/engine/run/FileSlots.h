#pragma once

#include "engine/job/FileJob.h"
#include "engine/run/RunProgress.h"

#include <memory>
#include <string>
#include <vector>

namespace sonvark::engine {

// The files a run converts at this moment, at most as many as it converts at once. Each file
// has a working slot of its own, which names its temporaries in the staging folder.
class FileSlots {
public:
    // How many files the run converts at once; fixed when the run begins.
    void setCount(int count) { count_ = count; }
    int count() const { return count_; }
    bool sideBySide() const { return count_ > 1; }

    bool empty() const { return jobs_.empty(); }
    bool hasRoom() const { return static_cast<int>(jobs_.size()) < count_; }
    const std::vector<std::unique_ptr<FileJob>>& jobs() const { return jobs_; }

    // Whether a file being converted is this input.
    bool holds(const std::string& input) const;

    // The lowest working slot no file uses; slot 0 works with tmp.wav as the run always did.
    int freeWorkingSlot() const;

    FileJob& add(std::unique_ptr<FileJob> job);
    void remove(const FileJob& job);
    void clear() { jobs_.clear(); }

    // The milliseconds until the first file's look is due.
    int untilNextLook() const;

    // How far each file has come, for the whole run's progress.
    std::vector<RunProgress::RunningFile> progress() const;

    // The duration of the first file in whole seconds, 0 while none is known.
    int firstTotalSeconds() const;

private:
    int count_ = 1;
    std::vector<std::unique_ptr<FileJob>> jobs_;
};

} // namespace sonvark::engine
