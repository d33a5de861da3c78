#include "filelist/FileSearch.h"

#include "platform/FileSystem.h"

#include <algorithm>

namespace sonvark::filelist {

namespace {

// One search of a tree. The chain of folders from the root down to the one being listed is
// kept, so that a folder that is its own ancestor (a bind mount of a parent, for example) is
// recognised and not entered again.
class TreeSearch {
public:
    TreeSearch(std::vector<std::string>& list, Host& host) : list_(list), host_(host) {}

    SearchReport run(const std::string& root) {
        // A root that has no identity cannot be listed either; the listing then says why.
        if (const auto identity = platform::folderIdentity(root)) {
            device_ = identity->device;
            chain_.push_back(*identity);
        }
        search(root);
        return std::move(report_);
    }

private:
    void search(const std::string& folder) {
        const platform::FolderListing listing = platform::listFolder(folder);
        if (!listing.complete()) {
            report_.skippedFolders.push_back(
                {folder, "could not be read: " + platform::systemErrorText(listing.error)});
        }
        std::vector<std::pair<std::string, platform::FileIdentity>> subfolders;
        bool first = true;
        for (const auto& entry : listing.entries) {
            const std::string path = platform::joinPath(folder, TrimNulls(entry.name));
            if (entry.kind == platform::EntryKind::Folder) {
                subfolders.emplace_back(path, entry.identity);
            } else if (entry.isRegularFileOrLinkToOne) {
                list_.push_back(path);
            } else if (!entry.isFolderOrLinkToFolder) {
                // Only the entry's status was asked; what it leads to is never opened.
                report_.notRegularFiles.push_back(
                    {path, platform::pathExists(path) ? kNotARegularFile : kNoSuchFile});
            }
            if (!first) {
                host_.processEvents();
            }
            first = false;
        }
        for (const auto& [subfolder, identity] : subfolders) {
            enter(subfolder, identity);
        }
    }

    void enter(const std::string& folder, const platform::FileIdentity& identity) {
        if (std::find(chain_.begin(), chain_.end(), identity) != chain_.end()) {
            return; // a loop: the folder's files are being searched already
        }
        if (!chain_.empty() && identity.device != device_) {
            report_.skippedFolders.push_back({folder, kOtherFileSystem});
            return;
        }
        chain_.push_back(identity);
        search(folder);
        chain_.pop_back();
    }

    std::vector<std::string>& list_;
    Host& host_;
    SearchReport report_;
    std::vector<platform::FileIdentity> chain_;
    std::uint64_t device_ = 0;
};

} // namespace

SearchReport SearchFiles(const std::string& folder, std::vector<std::string>& list, Host& host) {
    return TreeSearch(list, host).run(folder);
}

std::string TrimNulls(std::string_view text) {
    const auto last = text.find_last_not_of('\0');
    if (last == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(0, last + 1));
}

} // namespace sonvark::filelist
