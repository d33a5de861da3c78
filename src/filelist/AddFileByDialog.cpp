#include "filelist/AddFileByDialog.h"

#include "filelist/RowLabels.h"
#include "filelist/SupportedFiles.h"

namespace sonvark::filelist {

std::vector<NotAdded> addFileByDialog(FileList& list, chrome::FileDialogs& dialogs,
                                      PathStaging& staging) {
    dialogs.FileName.clear();
    dialogs.Filter = mediaFilter();
    dialogs.FilterIndex = 1;
    dialogs.Flags |= chrome::kOfnAllowMultiSelect;
    dialogs.DialogTitle = "Open Files";
    // The dialog's buffer is made as long as the longest selection it may return, so that no
    // files the user can pick are turned away for the length of their names.
    dialogs.MaxFileSize = chrome::kLongestSelection;
    if (!dialogs.showOpen()) {
        if (dialogs.lastError()) {
            return {NotAdded{"The chosen files", kPathTooLong}};
        }
        return {};
    }
    std::vector<NotAdded> notAdded;
    for (const std::string& picked : chrome::FileDialogs::selectedFiles(dialogs.FileName)) {
        if (auto refusal = whyNotQueueable(picked)) {
            notAdded.push_back(std::move(*refusal));
            continue;
        }
        std::string queuePath = staging.queuePath(picked);
        std::string cell = RowLabels::displayText(picked, staging.codePage());
        std::string format = RowLabels::formatByDialog(cell);
        std::string original = queuePath == picked ? std::string() : picked;
        list.append(
            {std::move(queuePath), std::move(cell), std::move(format), std::move(original)});
    }
    list.setPlaceholderVisible(list.empty());
    return notAdded;
}

} // namespace sonvark::filelist
