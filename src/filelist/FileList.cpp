/*
 * Keeps the ordered entries that serve as both the conversion queue and the list view's rows.
 * Every change to the entries is bracketed by an about-to call and a done call on the observer,
 * when one is set, so that a table model can send its begin and end notices. The placeholder
 * setters notify only when the value really changes.
 */
#include "filelist/FileList.h"

#include <iterator>

namespace sonvark::filelist {

std::vector<std::string> FileList::queue() const {
    std::vector<std::string> paths;
    paths.reserve(entries_.size());
    for (const auto& entry : entries_) {
        paths.push_back(entry.queuePath);
    }
    return paths;
}

void FileList::append(FileEntry entry) {
    if (observer_) {
        // The new row's index is the current count, so first and last are both that index, e.g. 4
        // and 4 for a list of four.
        observer_->entriesAboutToBeInserted(count(), count());
    }
    entries_.push_back(std::move(entry));
    if (observer_) {
        observer_->entriesInserted();
    }
}

void FileList::appendAll(std::vector<FileEntry> entries) {
    // An empty batch returns before any notice, so the observer never receives a range whose last
    // index is below its first.
    if (entries.empty()) {
        return;
    }
    const int first = count();
    // With five entries and three to add, the range given is 5 to 7.
    const int last = first + static_cast<int>(entries.size()) - 1;
    if (observer_) {
        observer_->entriesAboutToBeInserted(first, last);
    }
    entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                    std::make_move_iterator(entries.end()));
    if (observer_) {
        observer_->entriesInserted();
    }
}

void FileList::removeAt(int index) {
    // An index outside the list is ignored, without a notice and without throwing.
    if (index < 0 || index >= count()) {
        return;
    }
    if (observer_) {
        observer_->entriesAboutToBeRemoved(index, index);
    }
    entries_.erase(entries_.begin() + index);
    if (observer_) {
        observer_->entriesRemoved();
    }
}

void FileList::clear() {
    // Clearing an empty list sends no notice, which would otherwise carry the range 0 to -1.
    if (entries_.empty()) {
        return;
    }
    if (observer_) {
        observer_->entriesAboutToBeRemoved(0, count() - 1);
    }
    entries_.clear();
    if (observer_) {
        observer_->entriesRemoved();
    }
}

void FileList::setPlaceholderVisible(bool visible) {
    // An unchanged value returns early, so the observer hears only of real changes.
    if (placeholderVisible_ == visible) {
        return;
    }
    placeholderVisible_ = visible;
    if (observer_) {
        observer_->placeholderChanged();
    }
}

void FileList::setPlaceholderCaption(std::string caption) {
    if (placeholderCaption_ == caption) {
        return;
    }
    placeholderCaption_ = std::move(caption);
    if (observer_) {
        observer_->placeholderChanged();
    }
}

} // namespace sonvark::filelist
