/*
 * Owns the jobs of the files that run at once, in the order they were added, and answers the run's
 * questions about them: which working slot number the next file may take, how long until any job's
 * look is due, and each job's fraction and duration for the run's progress; remove finds a job by
 * its address.
 */
#include "engine/run/FileSlots.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <limits>

namespace sonvark::engine {

bool FileSlots::holds(const std::string& input) const {
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [&](const auto& job) { return job->input() == input; });
}

int FileSlots::freeWorkingSlot() const {
    // The lowest number no job holds is returned: with jobs on slots 0 and 2, slot 1 is given.
    for (int slot = 0;; ++slot) {
        const bool used = std::any_of(jobs_.begin(), jobs_.end(), [&](const auto& job) {
            return job->file().settings.workingSlot == slot;
        });
        if (!used) {
            return slot;
        }
    }
}

FileJob& FileSlots::add(std::unique_ptr<FileJob> job) {
    jobs_.push_back(std::move(job));
    return *jobs_.back();
}

void FileSlots::remove(const FileJob& job) {
    std::erase_if(jobs_, [&](const auto& one) { return one.get() == &job; });
}

int FileSlots::untilNextLook() const {
    // With no jobs the wait stays at the largest int.
    int wait = std::numeric_limits<int>::max();
    const auto now = std::chrono::steady_clock::now();
    for (const auto& job : jobs_) {
        // Rounded up: a wait rounded down to 0 ms would make the caller come back at once and
        // spin through the last fraction of a millisecond before every look.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(job->nextLook() - now).count();
        // A look already overdue gives a negative value, counted as 0 so the caller steps at once.
        wait = std::min(wait, static_cast<int>(std::max<std::int64_t>(left, 0)));
    }
    return wait;
}

std::vector<RunProgress::RunningFile> FileSlots::progress() const {
    std::vector<RunProgress::RunningFile> running;
    for (const auto& job : jobs_) {
        running.push_back({job->file().fraction, job->file().totalSeconds});
    }
    return running;
}

int FileSlots::firstTotalSeconds() const {
    // Only the earliest added job's duration counts.
    return jobs_.empty() ? 0 : jobs_.front()->file().totalSeconds;
}

} // namespace sonvark::engine
