#include "filelist/gui/FileListTableModel.h"

#include <algorithm>
#include <unordered_set>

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
    if (!index.isValid() || index.row() >= list_.count()) {
        return {};
    }
    const FileEntry& entry = list_.at(index.row());
    const auto failure = failures_.find(entry.queuePath);
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        if (failure != failures_.end()) {
            return QString::fromStdString(failure->second);
        }
        return {};
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (index.column() == FormatColumn) {
        if (const auto mark = marks_.find(entry.queuePath); mark != marks_.end()) {
            return QStringLiteral("%1%").arg(mark->second);
        }
        if (failure != failures_.end()) {
            return QStringLiteral("Failed");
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

void FileListTableModel::setFailureMark(const std::string& queuePath, const std::string& reason) {
    failures_[queuePath] = reason;
    rowsChanged(queuePath);
}

void FileListTableModel::clearFailureMark(const std::string& queuePath) {
    if (failures_.erase(queuePath) > 0) {
        rowsChanged(queuePath);
    }
}

std::string FileListTableModel::failureReason(const std::string& queuePath) const {
    const auto failure = failures_.find(queuePath);
    return failure == failures_.end() ? std::string() : failure->second;
}

// Both cells of the file's rows: the Format cell's text and the rows' tooltips.
void FileListTableModel::rowsChanged(const std::string& queuePath) {
    for (int row = 0; row < list_.count(); ++row) {
        if (list_.at(row).queuePath == queuePath) {
            emit dataChanged(index(row, FileNameColumn), index(row, FormatColumn),
                             {Qt::DisplayRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
        }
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
    // A file that leaves the list takes its failure mark with it, so that adding it again
    // shows it afresh; a copy of it still on the list keeps the mark.
    if (failures_.empty()) {
        return;
    }
    std::unordered_set<std::string> listed;
    for (const FileEntry& entry : list_.entries()) {
        listed.insert(entry.queuePath);
    }
    std::erase_if(failures_, [&](const auto& failure) { return !listed.contains(failure.first); });
}

void FileListTableModel::placeholderChanged() {
    emit placeholderUpdated();
}

} // namespace sonvark::filelist
