#include "filelist/AddFolder.h"

#include "chrome/BrowseForFolder.h"
#include "filelist/FileSearch.h"
#include "filelist/RowLabels.h"

#include <algorithm>
#include <string>
#include <vector>

namespace sonvark::filelist {

namespace {

// Rows join the list in batches, with pending events processed in between, so that a tree of
// many thousand files does not keep the window from answering while its rows are made.
constexpr size_t kRowsPerBatch = 1000;

void appendFound(FileList& list, std::vector<std::string>& found, Host& host) {
    for (size_t start = 0; start < found.size(); start += kRowsPerBatch) {
        const size_t end = std::min(found.size(), start + kRowsPerBatch);
        std::vector<FileEntry> entries;
        entries.reserve(end - start);
        for (size_t i = start; i < end; ++i) {
            std::string format = RowLabels::formatBySearch(found[i]);
            std::string cell = RowLabels::shownPath(found[i]);
            entries.push_back({std::move(found[i]), std::move(cell), std::move(format)});
        }
        list.appendAll(std::move(entries));
        host.processEvents();
    }
}

} // namespace

SearchReport AddFolder(FileList& list, Host& host, const platform::CodePage& codePage) {
    const auto folder = chrome::BrowseForFolder(host, codePage);
    list.setPlaceholderVisible(true);
    list.setPlaceholderCaption(kSearchingCaption);
    SearchReport report;
    if (folder) {
        std::vector<std::string> found;
        report = SearchFiles(*folder, found, host);
        appendFound(list, found, host);
    }
    list.setPlaceholderCaption(kDropCaption);
    list.setPlaceholderVisible(list.empty());
    return report;
}

std::string searchReportMessage(const SearchReport& report) {
    std::vector<NotAdded> all = report.skippedFolders;
    all.insert(all.end(), report.notRegularFiles.begin(), report.notRegularFiles.end());
    return notAddedMessage("These were not added to the list:", all);
}

} // namespace sonvark::filelist
