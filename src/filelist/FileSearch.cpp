#include "filelist/FileSearch.h"

#include "platform/FileSystem.h"

namespace sonvark::filelist {

namespace {

// A link is followed only when it leads to something that is not a folder: a loop of folder
// links would otherwise keep the search going for ever. A dangling link names nothing.
bool isFileEntry(const std::string& path, const platform::FolderEntry& entry) {
    switch (entry.kind) {
    case platform::EntryKind::File:
        return true;
    case platform::EntryKind::Link:
        return !entry.isFolderOrLinkToFolder && platform::isExistingNonFolder(path);
    case platform::EntryKind::Folder:
    case platform::EntryKind::Other: // pipes, sockets and devices are no files to convert
        return false;
    }
    return false;
}

} // namespace

void SearchFiles(const std::string& folder, std::vector<std::string>& list, Host& host) {
    const auto entries = platform::listFolder(folder);
    if (!entries) {
        return;
    }
    std::vector<std::string> subfolders;
    bool first = true;
    for (const auto& entry : *entries) {
        const std::string name = TrimNulls(entry.name);
        const std::string path = platform::joinPath(folder, name);
        if (entry.kind == platform::EntryKind::Folder) {
            if (subfolders.size() < static_cast<size_t>(kMaximumSubfoldersSearched)) {
                subfolders.push_back(path);
            }
        } else if (isFileEntry(path, entry)) {
            list.push_back(path);
        }
        if (!first) {
            host.processEvents();
        }
        first = false;
    }
    for (const auto& subfolder : subfolders) {
        SearchFiles(subfolder, list, host);
    }
}

std::string TrimNulls(std::string_view text) {
    const auto last = text.find_last_not_of(std::string_view("\0 ", 2));
    if (last == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(0, last + 1));
}

} // namespace sonvark::filelist
