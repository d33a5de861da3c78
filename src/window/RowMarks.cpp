/*
 * Keeps two maps keyed by a file's queue path: whole percent done, and the reason a file failed.
 * After each change that matters, it tells the listener which part of the file's rows to redraw.
 * rowTexts merges both maps into what a row shows.
 */
#include "window/RowMarks.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace sonvark::window {

void RowMarks::tell(const std::string& queuePath, Redraw redraw) const {
    if (listener_) {
        listener_(queuePath, redraw);
    }
}

void RowMarks::setProgress(const std::string& queuePath, double fraction) {
    // Clamped and then truncated, not rounded: 0.456 gives 45, 0.999 gives 99, and 1.2 gives 100.
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
    const auto [mark, added] = progress_.try_emplace(queuePath, percent);
    // A path seen for the first time always tells the listener, even at 0%. A known path only
    // tells when its whole percent changes.
    if (!added && mark->second == percent) {
        return;
    }
    mark->second = percent;
    tell(queuePath, Redraw::FormatCell);
}

void RowMarks::clearProgress(const std::string& queuePath) {
    if (progress_.erase(queuePath) > 0) {
        tell(queuePath, Redraw::FormatCell);
    }
}

void RowMarks::clearAllProgress() {
    // The map is emptied before any listener call, so a listener reading rowTexts already sees
    // each row without its percent.
    const auto marked = std::exchange(progress_, {});
    for (const auto& [queuePath, percent] : marked) {
        tell(queuePath, Redraw::FormatCell);
    }
}

// Overwrites any earlier reason, and tells the listener even when the reason is unchanged.
void RowMarks::setFailure(const std::string& queuePath, const std::string& reason) {
    failures_[queuePath] = reason;
    tell(queuePath, Redraw::Rows);
}

void RowMarks::clearFailure(const std::string& queuePath) {
    if (failures_.erase(queuePath) > 0) {
        tell(queuePath, Redraw::Rows);
    }
}

std::string RowMarks::failureReason(const std::string& queuePath) const {
    const auto failure = failures_.find(queuePath);
    return failure == failures_.end() ? std::string() : failure->second;
}

void RowMarks::forgetUnlisted(const std::vector<filelist::FileEntry>& listed) {
    // Skips building the set of listed paths when there is nothing to forget.
    if (failures_.empty()) {
        return;
    }
    std::unordered_set<std::string> paths;
    for (const filelist::FileEntry& entry : listed) {
        paths.insert(entry.queuePath);
    }
    // Calls no listener and leaves the progress marks as they are.
    std::erase_if(failures_, [&](const auto& failure) { return !paths.contains(failure.first); });
}

RowMarks::RowTexts RowMarks::rowTexts(const filelist::FileEntry& entry) const {
    RowTexts texts{entry.fileNameCell, entry.formatCell, failureReason(entry.queuePath)};
    // A percent takes the Format cell ahead of "Failed". The description still carries any failure
    // reason while a percent is shown.
    if (const auto mark = progress_.find(entry.queuePath); mark != progress_.end()) {
        texts.format = std::to_string(mark->second) + "%";
    } else if (failures_.contains(entry.queuePath)) {
        texts.format = "Failed";
    }
    return texts;
}

} // namespace sonvark::window
