#pragma once

#include <string>
#include <vector>

namespace sonvark::filelist {

// One file to convert: the path the converter is given (the queue entry) and the two cells
// of its row in the list view.
struct FileEntry {
    std::string queuePath;
    std::string fileNameCell;
    std::string formatCell;
    // The path the user gave, when the file is queued as a staged copy under another name;
    // empty when the queue path is the file itself. What lies beside the file (its CUE sheet)
    // is found there.
    std::string originalPath = {};
};

inline constexpr const char* kDropCaption = "Drag && Drop Files Here";
inline constexpr const char* kSearchingCaption = "Searching Files...";

// Told about every change, before and after, so that a view (the Qt table model) can follow
// with its begin/end notifications.
class FileListObserver {
public:
    virtual ~FileListObserver() = default;
    virtual void entriesAboutToBeInserted(int first, int last) = 0;
    virtual void entriesInserted() = 0;
    virtual void entriesAboutToBeRemoved(int first, int last) = 0;
    virtual void entriesRemoved() = 0;
    virtual void placeholderChanged() = 0;
};

// The ordered file list. The queue (the paths the run converts) and the rows of the list view
// are two views of these entries, so they cannot drift apart. Entry 0 is the head.
class FileList {
public:
    int count() const { return static_cast<int>(entries_.size()); }
    bool empty() const { return entries_.empty(); }
    const FileEntry& at(int index) const { return entries_.at(static_cast<size_t>(index)); }
    const std::vector<FileEntry>& entries() const { return entries_; }

    // The queue paths in order.
    std::vector<std::string> queue() const;

    void append(FileEntry entry);
    // Appends several entries at once, with one notification for all of them.
    void appendAll(std::vector<FileEntry> entries);
    void removeAt(int index);
    void clear();

    bool placeholderVisible() const { return placeholderVisible_; }
    void setPlaceholderVisible(bool visible);
    const std::string& placeholderCaption() const { return placeholderCaption_; }
    void setPlaceholderCaption(std::string caption);

    void setObserver(FileListObserver* observer) { observer_ = observer; }

private:
    std::vector<FileEntry> entries_;
    bool placeholderVisible_ = true;
    std::string placeholderCaption_ = kDropCaption;
    FileListObserver* observer_ = nullptr;
};

} // namespace sonvark::filelist
