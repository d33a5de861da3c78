#include "filelist/AddFolder.h"

#include "chrome/BrowseForFolder.h"
#include "filelist/FileSearch.h"
#include "filelist/RowLabels.h"

#include <string>
#include <vector>

namespace sonvark::filelist {

void AddFolder(FileList& list, Host& host, const platform::CodePage& codePage) {
    const auto folder = chrome::BrowseForFolder(host, codePage);
    list.setPlaceholderVisible(true);
    list.setPlaceholderCaption(kSearchingCaption);
    if (folder) {
        std::vector<std::string> found;
        SearchFiles(*folder, found, host);
        std::vector<FileEntry> entries;
        entries.reserve(found.size());
        for (auto& path : found) {
            std::string format = RowLabels::formatBySearch(path);
            std::string cell = path;
            entries.push_back({std::move(path), std::move(cell), std::move(format)});
        }
        list.appendAll(std::move(entries));
    }
    list.setPlaceholderCaption(kDropCaption);
    list.setPlaceholderVisible(list.empty());
}

} // namespace sonvark::filelist
