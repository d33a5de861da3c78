#include "filelist/gui/FileListTableModel.h"

#include <algorithm>

namespace sonvark::filelist {

FileListTableModel::FileListTableModel(FileList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
    list_.setObserver(this);
}

FileListTableModel::~FileListTableModel() {
    list_.setObserver(nullptr);
}

int FileListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.count();
}

int FileListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= list_.count() || role != Qt::DisplayRole) {
        return {};
    }
    const FileEntry& entry = list_.at(index.row());
    if (index.column() == FormatColumn) {
        if (const auto mark = marks_.find(entry.queuePath); mark != marks_.end()) {
            return QStringLiteral("%1%").arg(mark->second);
        }
    }
    const std::string& text =
        index.column() == FileNameColumn ? entry.fileNameCell : entry.formatCell;
    return QString::fromStdString(text);
}

QVariant FileListTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    switch (section) {
    case FileNameColumn:
        return QStringLiteral("FileName");
    case FormatColumn:
        return QStringLiteral("Format");
    default:
        return {};
    }
}

void FileListTableModel::setProgressMark(const std::string& queuePath, double fraction) {
    const int percent = static_cast<int>(std::clamp(fraction, 0.0, 1.0) * 100.0);
    const auto [mark, added] = marks_.try_emplace(queuePath, percent);
    if (!added && mark->second == percent) {
        return;
    }
    mark->second = percent;
    formatCellChanged(queuePath);
}

void FileListTableModel::clearProgressMark(const std::string& queuePath) {
    if (marks_.erase(queuePath) > 0) {
        formatCellChanged(queuePath);
    }
}

void FileListTableModel::clearProgressMarks() {
    const auto marked = marks_;
    marks_.clear();
    for (const auto& [queuePath, percent] : marked) {
        formatCellChanged(queuePath);
    }
}

void FileListTableModel::formatCellChanged(const std::string& queuePath) {
    for (int row = 0; row < list_.count(); ++row) {
        if (list_.at(row).queuePath == queuePath) {
            const QModelIndex cell = index(row, FormatColumn);
            emit dataChanged(cell, cell, {Qt::DisplayRole});
        }
    }
}

void FileListTableModel::entriesAboutToBeInserted(int first, int last) {
    beginInsertRows(QModelIndex(), first, last);
}

void FileListTableModel::entriesInserted() {
    endInsertRows();
}

void FileListTableModel::entriesAboutToBeRemoved(int first, int last) {
    beginRemoveRows(QModelIndex(), first, last);
}

void FileListTableModel::entriesRemoved() {
    endRemoveRows();
}

void FileListTableModel::placeholderChanged() {
    emit placeholderUpdated();
}

} // namespace sonvark::filelist
