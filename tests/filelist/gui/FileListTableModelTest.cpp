#include "filelist/gui/FileListTableModel.h"
#include "filelist/FileListOperations.h"

#include "../../support/TestHost.h"

#include <QAbstractItemModelTester>
#include <QTableView>
#include <gtest/gtest.h>

namespace sonvark::filelist {
namespace {

FileEntry entry(const std::string& name) {
    return {"/q/" + name, "/m/" + name, "MP3"};
}

QString cell(const FileListTableModel& model, int row, int column) {
    return model.data(model.index(row, column)).toString();
}

TEST(FileListTableModel, RowsFollowAppendsAndRemovals) {
    FileList list;
    list.append(entry("before.mp3"));
    FileListTableModel model(list);
    // Checks every signal and answer of the model against the rules views rely on, after each
    // change below; a broken rule ends the test program.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QTableView view;
    view.setModel(&model);

    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "FileName");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Format");
    ASSERT_EQ(model.rowCount(), 1);

    std::vector<std::pair<int, int>> inserted;
    std::vector<std::pair<int, int>> removed;
    QObject::connect(
        &model, &QAbstractItemModel::rowsInserted,
        [&](const QModelIndex&, int first, int last) { inserted.emplace_back(first, last); });
    QObject::connect(
        &model, &QAbstractItemModel::rowsRemoved,
        [&](const QModelIndex&, int first, int last) { removed.emplace_back(first, last); });
    list.append(entry("a.mp3"));
    list.appendAll({entry("b.mp3"), entry("c.mp3"), entry("d.mp3")});
    EXPECT_EQ(inserted, (std::vector<std::pair<int, int>>{{1, 1}, {2, 4}}));
    ASSERT_EQ(model.rowCount(), 5);
    EXPECT_EQ(cell(model, 4, 0), "/m/d.mp3");
    EXPECT_EQ(cell(model, 4, 1), "MP3");

    RemoveSelectedEntry(list, 2);
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(model, 2, 0), "/m/c.mp3");

    RemoveAllEntries(list);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(view.model()->rowCount(), 0);
}

TEST(FileListTableModel, ReportsPlaceholderChanges) {
    FileList list;
    FileListTableModel model(list);
    int updates = 0;
    QObject::connect(&model, &FileListTableModel::placeholderUpdated, [&] { ++updates; });
    list.setPlaceholderVisible(false);
    list.setPlaceholderCaption(kSearchingCaption);
    EXPECT_EQ(updates, 2);
}

TEST(FileListTableModel, ShowsNonAsciiNamesWhole) {
    FileList list;
    list.append({"/q", "/m/caf\xc3\xa9 \xe6\xad\x8c.mp3", "MP3"});
    FileListTableModel model(list);
    EXPECT_EQ(cell(model, 0, 0), QString::fromUtf8("/m/caf\xc3\xa9 \xe6\xad\x8c.mp3"));
}

} // namespace
} // namespace sonvark::filelist
