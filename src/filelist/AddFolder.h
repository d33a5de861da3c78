#pragma once

#include "base/Dialogs.h"
#include "filelist/FileList.h"
#include "filelist/FileSearch.h"
#include "platform/CodePage.h"

#include <optional>
#include <string>
#include <vector>

namespace sonvark::filelist {

// Puts every regular file of a folder's tree at the end of the list, each labelled with its
// path and its format, in slices: each step lists one folder, and once the search is over each
// step puts one batch of rows on the list. A front end with a window drives it from a timer so
// that its window answers between two slices. The placeholder shows "Searching Files..." from
// the start until the last step. Nothing to search (the folder browser was cancelled) still
// shows that caption until the first step, as the command always did.
class FolderAdding {
public:
    FolderAdding(FileList& list, std::optional<std::string> folder);
    // Several folders, as a drop brings them: each tree is searched in turn, in the given order,
    // and their files join the list in that order.
    FolderAdding(FileList& list, std::vector<std::string> folders);

    // One slice. False once the list holds every file found and the placeholder is back.
    bool step();

    // The folders whose files could not all be seen and the entries that are no regular files.
    [[nodiscard]] SearchReport takeReport() { return std::move(report_); }

private:
    FileList& list_;
    std::vector<std::string> folders_; // every folder to search, in order
    size_t nextFolder_ = 0;            // the next one to search after the current search
    std::optional<FileSearch> search_;
    std::vector<std::string> found_;
    size_t appended_ = 0;
    SearchReport report_;
    bool done_ = false;
};

// Appends the folder's tree to the list in one go, for front ends without a window.
[[nodiscard]] SearchReport addFolderTree(FileList& list, const std::string& folder);

// The add-a-folder command in one go: the user picks a folder and its tree joins the end of the
// list. The report names the folders whose files could not all be seen and the entries that
// are no regular files; the caller tells the user.
[[nodiscard]] SearchReport addFolder(FileList& list, Dialogs& dialogs,
                                     const platform::CodePage& codePage);

// The message the window shows when a search left something out.
[[nodiscard]] std::string searchReportMessage(const SearchReport& report);

} // namespace sonvark::filelist
