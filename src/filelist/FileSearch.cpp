#include "filelist/FileSearch.h"

#include "filelist/NaturalOrder.h"

#include <algorithm>

namespace sonvark::filelist {

FileSearch::FileSearch(const std::string& root) {
    Pending first{root, std::nullopt, {}};
    // A root that has no identity cannot be listed either; the listing then says why.
    if (const auto identity = platform::folderIdentity(root)) {
        device_ = identity->device;
        deviceKnown_ = true;
        first.chain.push_back(*identity);
    }
    pending_.push_back(std::move(first));
}

bool FileSearch::step(std::vector<std::string>& found) {
    while (!pending_.empty()) {
        Pending folder = std::move(pending_.back());
        pending_.pop_back();
        std::vector<platform::FileIdentity> chain = folder.chain;
        if (folder.identity) {
            if (std::find(chain.begin(), chain.end(), *folder.identity) != chain.end()) {
                continue; // a loop: the folder's files are being searched already
            }
            if (deviceKnown_ && folder.identity->device != device_) {
                report_.skippedFolders.push_back({folder.path, kOtherFileSystem});
                continue;
            }
            chain.push_back(*folder.identity);
        }
        list(folder, std::move(chain), found);
        return !pending_.empty();
    }
    return false;
}

void FileSearch::list(const Pending& folder, std::vector<platform::FileIdentity> chain,
                      std::vector<std::string>& found) {
    platform::FolderListing listing = platform::listFolder(folder.path);
    // The file system lists a folder in the order it stores it, which on Linux is no order a
    // person would recognise; an album is added track by track, "2" before "10".
    std::sort(listing.entries.begin(), listing.entries.end(),
              [](const auto& a, const auto& b) { return naturalLess(a.name, b.name); });
    if (!listing.complete()) {
        report_.skippedFolders.push_back(
            {folder.path, "could not be read: " + listing.error->text()});
    }
    std::vector<Pending> subfolders;
    for (const auto& entry : listing.entries) {
        const std::string path = platform::joinPath(folder.path, trimNulls(entry.name));
        if (entry.kind == platform::EntryKind::Folder) {
            subfolders.push_back({path, entry.identity, chain});
        } else if (entry.isRegularFileOrLinkToOne) {
            found.push_back(path);
        } else if (!entry.isFolderOrLinkToFolder) {
            // Only the entry's status was asked; what it leads to is never opened.
            report_.notRegularFiles.push_back(
                {path, platform::pathExists(path) ? kNotARegularFile : kNoSuchFile});
        }
    }
    // The first subfolder is searched next, and its whole tree before the second one.
    for (auto subfolder = subfolders.rbegin(); subfolder != subfolders.rend(); ++subfolder) {
        pending_.push_back(std::move(*subfolder));
    }
}

SearchReport searchFiles(const std::string& folder, std::vector<std::string>& list) {
    FileSearch search(folder);
    while (search.step(list)) {
    }
    return search.takeReport();
}

std::string trimNulls(std::string_view text) {
    const auto last = text.find_last_not_of('\0');
    if (last == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(0, last + 1));
}

} // namespace sonvark::filelist
