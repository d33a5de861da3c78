#include "filelist/AddFileByDialog.h"

#include "filelist/RowLabels.h"

namespace sonvark::filelist {

const char* const kMediaFilter =
    "MP3 Audio(*.mp3)|*.mp3|WAVE Files(*.wav)|*.wav|WMA Audio(*.wma)|*.wma|"
    "FLAC Files(*.flac)|*.flac|AAC Files(*.aac)|*.aac|AC3 Files(*.ac3)|*.ac3|"
    "OGG Files(*.ogg)|*.ogg|MPEG4 Files(*.mp4)|*.mp4|AVI Files(*.avi)|*.avi|"
    "MPG Files(*.mpg)|*.mpg|WMV Files(*.wmv)|*.wmv|Flash Video(*.flv)|*.flv|"
    "QuickTime Format(*.mov)|*.mov|DVD VOB(*.vob)|*.vob|Real Video(*.rm)|*.rm|"
    "3GP Video(*.3gp)|*.3gp|All Media Formats(*.*)|*.*";

std::optional<NotAdded> AddFileByDialog(FileList& list, chrome::CommonDlgsW& dialogs,
                                        PathStaging& staging) {
    dialogs.FileName.clear();
    dialogs.Filter = kMediaFilter;
    dialogs.DialogTitle = "Open Files";
    // The dialog's buffer is made as long as the longest path the system accepts, so that no
    // file the user can pick is turned away for its length.
    dialogs.MaxFileSize = chrome::kLongestPath;
    if (!dialogs.ShowOpen()) {
        if (dialogs.lastError()) {
            return NotAdded{"The chosen file", kPathTooLong};
        }
        return std::nullopt;
    }
    const std::string picked = dialogs.FileName;
    if (picked.empty()) {
        return std::nullopt;
    }
    if (auto refusal = whyNotQueueable(picked)) {
        return refusal;
    }
    std::string queuePath = staging.QueuePath(picked);
    std::string cell = RowLabels::displayText(picked, staging.codePage());
    std::string format = RowLabels::formatByDialog(cell);
    list.append({std::move(queuePath), std::move(cell), std::move(format)});
    list.setPlaceholderVisible(list.empty());
    return std::nullopt;
}

} // namespace sonvark::filelist
