/*
 * Adds folder trees to the list in slices, so a window can stay responsive while a timer calls
 * step. Each step first advances the current FileSearch, moving on through the given folders in
 * order. After all searches are done, it moves the found paths onto the list in batches of rows.
 * When the last batch is in, it puts the drop caption back. The reports of the separate searches
 * are merged into one, which the caller takes at the end.
 */
#include "filelist/AddFolder.h"

#include "chrome/BrowseForFolder.h"
#include "filelist/RowLabels.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sonvark::filelist {

namespace {

// Rows join the list in batches, one batch per step, so that a tree of many thousand files
// does not keep the window from answering while its rows are made.
constexpr size_t kRowsPerBatch = 1000;

} // namespace

namespace {

// Moves one search's skipped folders and non-regular entries onto the end of the merged report,
// keeping the order of the searches.
void appendReport(SearchReport& all, SearchReport one) {
    for (auto& folder : one.skippedFolders) {
        all.skippedFolders.push_back(std::move(folder));
    }
    for (auto& entry : one.notRegularFiles) {
        all.notRegularFiles.push_back(std::move(entry));
    }
}

} // namespace

// A cancelled folder browser gives no folder and so an empty vector; with no search, the first
// step goes straight to restoring the placeholder.
FolderAdding::FolderAdding(FileList& list, std::optional<std::string> folder)
    : FolderAdding(list, folder ? std::vector<std::string>{*folder} : std::vector<std::string>{}) {}

FolderAdding::FolderAdding(FileList& list, std::vector<std::string> folders)
    : list_(list), folders_(std::move(folders)) {
    list_.setPlaceholderVisible(true);
    list_.setPlaceholderCaption(kSearchingCaption);
    if (!folders_.empty()) {
        search_.emplace(folders_.front());
        // The front folder is already being searched, so the next one to start is index 1.
        nextFolder_ = 1;
    }
}

bool FolderAdding::step() {
    if (done_) {
        return false;
    }
    if (search_ && !search_->done()) {
        search_->step(found_);
        if (search_->done()) {
            appendReport(report_, search_->takeReport());
            // When the last folder's search ends, search_ keeps the finished search, and the next
            // step falls through to adding rows.
            if (nextFolder_ < folders_.size()) {
                search_.emplace(folders_[nextFolder_++]);
            }
        }
        return true;
    }
    if (appended_ < found_.size()) {
        // Each step adds at most kRowsPerBatch rows: 2500 found paths go on the list as 1000, 1000
        // and then 500, over three steps.
        const size_t end = std::min(found_.size(), appended_ + kRowsPerBatch);
        std::vector<FileEntry> entries;
        entries.reserve(end - appended_);
        for (size_t i = appended_; i < end; ++i) {
            std::string format = RowLabels::formatBySearch(found_[i]);
            std::string cell = RowLabels::shownPath(found_[i]);
            // The path is moved out of found_; appended_ then marks those slots as used, so they
            // are never read again.
            entries.push_back({std::move(found_[i]), std::move(cell), std::move(format)});
        }
        appended_ = end;
        list_.appendAll(std::move(entries));
        return true;
    }
    list_.setPlaceholderCaption(kDropCaption);
    // The placeholder is shown again only if nothing was added; done_ makes every later step
    // return false at once.
    list_.setPlaceholderVisible(list_.empty());
    done_ = true;
    return false;
}

// Calls step until it returns false, so all searching and appending finish before the call
// returns.
SearchReport addFolderTree(FileList& list, const std::string& folder) {
    FolderAdding adding(list, folder);
    while (adding.step()) {
    }
    return adding.takeReport();
}

SearchReport addFolder(FileList& list, Dialogs& dialogs, const platform::CodePage& codePage) {
    FolderAdding adding(list, chrome::browseForFolder(dialogs, codePage));
    while (adding.step()) {
    }
    return adding.takeReport();
}

std::string searchReportMessage(const SearchReport& report) {
    std::vector<NotAdded> all = report.skippedFolders;
    all.insert(all.end(), report.notRegularFiles.begin(), report.notRegularFiles.end());
    return notAddedMessage("These were not added to the list:", all);
}

} // namespace sonvark::filelist
