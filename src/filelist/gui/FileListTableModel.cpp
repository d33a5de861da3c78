/*
 * Presents the FileList as a two-column Qt table model. The list reports insertions and removals
 * through observer calls, and this model turns them into Qt's begin and end row notifications, so
 * each about-to call must be followed by its matching done call. Row texts come from marks_. Its
 * listener redraws either just the Format cell or both cells of every row that holds a given queue
 * path.
 */
#include "filelist/gui/FileListTableModel.h"

namespace sonvark::filelist {

FileListTableModel::FileListTableModel(FileList& list, QObject* parent)
    : QAbstractTableModel(parent), list_(list) {
    list_.setObserver(this);
    marks_.setListener([this](const std::string& queuePath, window::RowMarks::Redraw redraw) {
        if (redraw == window::RowMarks::Redraw::FormatCell) {
            formatCellChanged(queuePath);
        } else {
            rowsChanged(queuePath);
        }
    });
}

FileListTableModel::~FileListTableModel() {
    // Detaching the observer keeps the list from calling into a destroyed model.
    list_.setObserver(nullptr);
}

int FileListTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : list_.count();
}

int FileListTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant FileListTableModel::data(const QModelIndex& index, int role) const {
    // A row past the list's count gets an empty value and never reaches list_.at.
    if (!index.isValid() || index.row() >= list_.count()) {
        return {};
    }
    const window::RowMarks::RowTexts texts = marks_.rowTexts(list_.at(index.row()));
    // The tooltip and the accessible description share the mark's description. When that
    // description is empty, the row has no tooltip.
    if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole) {
        if (!texts.description.empty()) {
            return QString::fromStdString(texts.description);
        }
        return {};
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    return QString::fromStdString(index.column() == FileNameColumn ? texts.fileName : texts.format);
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

// Both cells of the file's rows: the Format cell's text and the rows' tooltips.
void FileListTableModel::rowsChanged(const std::string& queuePath) {
    // The loop does not stop at the first match, so every row with this queue path is redrawn.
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
    // Marks of entries that are no longer listed are dropped once the rows are gone, so marks_
    // keeps nothing for removed files.
    marks_.forgetUnlisted(list_.entries());
}

void FileListTableModel::placeholderChanged() {
    emit placeholderUpdated();
}

} // namespace sonvark::filelist
