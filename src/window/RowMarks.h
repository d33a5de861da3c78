#pragma once

#include "filelist/FileList.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace sonvark::window {

// The marks a run puts on the file list's rows, and what a marked row shows. A file being
// converted side by side with others shows how far it has come in its Format cell ("45%"); a
// file that failed in the last run reads "Failed" there, so that a screen reader says so too,
// and its reason is the rows' tooltip and description. A list view of any toolkit shows its
// rows through rowTexts() and redraws what the listener names.
class RowMarks {
public:
    // What a change of marks asks the list view to redraw: the Format cell of the file's rows,
    // or the whole rows with their tooltips.
    enum class Redraw { FormatCell, Rows };
    using Listener = std::function<void(const std::string& queuePath, Redraw redraw)>;

    // The texts of one row: the file name, the Format cell and the description (empty when the
    // row has none).
    struct RowTexts {
        std::string fileName;
        std::string format;
        std::string description;
    };

    void setListener(Listener listener) { listener_ = std::move(listener); }

    // Percent done, whole numbers: a change inside one percent redraws nothing.
    void setProgress(const std::string& queuePath, double fraction);
    void clearProgress(const std::string& queuePath);
    void clearAllProgress();

    // The mark stays until it is cleared (the file is tried again) or the file leaves the list.
    void setFailure(const std::string& queuePath, const std::string& reason);
    void clearFailure(const std::string& queuePath);
    // The reason a file failed; empty when it is not marked.
    std::string failureReason(const std::string& queuePath) const;

    // Files that left the list take their failure marks with them, so that adding one again
    // shows it afresh; a copy of it still on the list keeps the mark.
    void forgetUnlisted(const std::vector<filelist::FileEntry>& listed);

    RowTexts rowTexts(const filelist::FileEntry& entry) const;

private:
    void tell(const std::string& queuePath, Redraw redraw) const;

    std::map<std::string, int> progress_;         // queue path to percent done
    std::map<std::string, std::string> failures_; // queue path to why it failed
    Listener listener_;
};

} // namespace sonvark::window
