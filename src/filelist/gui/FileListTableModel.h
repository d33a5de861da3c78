#pragma once

#include "filelist/FileList.h"

#include <QAbstractTableModel>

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

signals:
    // The placeholder's visibility or caption changed; the window shows it from the list.
    void placeholderUpdated();

private:
    void entriesAboutToBeInserted(int first, int last) override;
    void entriesInserted() override;
    void entriesAboutToBeRemoved(int first, int last) override;
    void entriesRemoved() override;
    void placeholderChanged() override;

    FileList& list_;
};

} // namespace sonvark::filelist
