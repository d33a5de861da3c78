#pragma once

#include "filelist/FileList.h"
#include "window/RowMarks.h"

#include <QAbstractTableModel>

#include <string>

namespace sonvark::filelist {

// The list view's model: one row per file list entry, the columns "FileName" and "Format".
// It follows the list through its observer notifications, so queue and rows cannot drift.
class FileListTableModel : public QAbstractTableModel, private FileListObserver {
    Q_OBJECT
public:
    enum Column { FileNameColumn = 0, FormatColumn = 1, ColumnCount = 2 };

    explicit FileListTableModel(FileList& list, QObject* parent = nullptr);
    ~FileListTableModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

    // The rows' marks, which the window model sets and this model shows.
    window::RowMarks& marks() { return marks_; }

    // Marks a file's row as being converted: its Format cell shows how far the file has come
    // ("45%") until the mark is cleared. Files converted side by side are told apart this way.
    void setProgressMark(const std::string& queuePath, double fraction) {
        marks_.setProgress(queuePath, fraction);
    }
    void clearProgressMark(const std::string& queuePath) { marks_.clearProgress(queuePath); }
    void clearProgressMarks() { marks_.clearAllProgress(); }

    // Marks a file's rows as failed in the last run: the Format cell reads "Failed", so that a
    // screen reader says so too, and the reason is the rows' tooltip and accessible
    // description. The mark stays until it is cleared (the file is tried again) or the file
    // leaves the list.
    void setFailureMark(const std::string& queuePath, const std::string& reason) {
        marks_.setFailure(queuePath, reason);
    }
    void clearFailureMark(const std::string& queuePath) { marks_.clearFailure(queuePath); }
    // The reason a file failed; empty when it is not marked.
    std::string failureReason(const std::string& queuePath) const {
        return marks_.failureReason(queuePath);
    }

signals:
    // The placeholder's visibility or caption changed; the window shows it from the list.
    void placeholderUpdated();

private:
    void entriesAboutToBeInserted(int first, int last) override;
    void entriesInserted() override;
    void entriesAboutToBeRemoved(int first, int last) override;
    void entriesRemoved() override;
    void placeholderChanged() override;

    void formatCellChanged(const std::string& queuePath);
    void rowsChanged(const std::string& queuePath);

    FileList& list_;
    window::RowMarks marks_;
};

} // namespace sonvark::filelist
