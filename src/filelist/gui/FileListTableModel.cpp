#include "filelist/gui/FileListTableModel.h"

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
