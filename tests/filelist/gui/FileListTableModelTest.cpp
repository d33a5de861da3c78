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

    removeSelectedEntry(list, 2);
    EXPECT_EQ(removed, (std::vector<std::pair<int, int>>{{2, 2}}));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_EQ(cell(model, 2, 0), "/m/c.mp3");

    removeAllEntries(list);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(view.model()->rowCount(), 0);
}

// Files converted side by side show how far they have come in their Format cell; the cell
// is told to the view as changed, and shows the format again once the mark is cleared.
TEST(FileListTableModel, ProgressMarksReplaceTheFormatCellUntilCleared) {
    FileList list;
    list.appendAll({entry("a.mp3"), entry("b.mp3"), entry("c.mp3")});
    FileListTableModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    std::vector<std::pair<int, int>> changed;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&](const QModelIndex& from, const QModelIndex& to) {
                         EXPECT_EQ(from, to);
                         changed.emplace_back(from.row(), from.column());
                     });

    model.setProgressMark("/q/b.mp3", 0.456);
    model.setProgressMark("/q/c.mp3", 0.0);
    model.setProgressMark("/q/c.mp3", 0.001);  // still 0%: nothing to redraw
    model.setProgressMark("/q/gone.mp3", 0.5); // not on the list: no row changes
    EXPECT_EQ(cell(model, 0, 1), "MP3");
    EXPECT_EQ(cell(model, 1, 1), "45%");
    EXPECT_EQ(cell(model, 2, 1), "0%");
    EXPECT_EQ(cell(model, 1, 0), "/m/b.mp3") << "the name stays";
    EXPECT_EQ(changed, (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}}));

    // A finished file's row leaves the list; the other rows keep their marks.
    model.clearProgressMark("/q/b.mp3");
    list.removeAt(1);
    EXPECT_EQ(cell(model, 1, 1), "0%");
    model.clearProgressMarks();
    EXPECT_EQ(cell(model, 1, 1), "MP3");
    EXPECT_EQ(changed.back(), (std::pair<int, int>{1, 1}));
}

// A file that failed in a run keeps its row, marked in words with the reason as its tooltip,
// until it is tried again or leaves the list; a copy of it still on the list keeps the mark.
TEST(FileListTableModel, FailureMarksNameTheReasonUntilClearedOrTheFileLeaves) {
    FileList list;
    list.appendAll({entry("a.mp3"), entry("b.mp3"), entry("b.mp3")});
    FileListTableModel model(list);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const auto tip = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::ToolTipRole).toString();
    };

    model.setFailureMark("/q/b.mp3", "b.mp3: Invalid data found");
    EXPECT_EQ(cell(model, 0, 1), "MP3");
    EXPECT_TRUE(tip(0, 0).isNull());
    for (const int row : {1, 2}) {
        EXPECT_EQ(cell(model, row, 0), "/m/b.mp3") << "the name stays";
        EXPECT_EQ(cell(model, row, 1), "Failed");
        EXPECT_EQ(tip(row, 0), "b.mp3: Invalid data found");
        EXPECT_EQ(tip(row, 1), "b.mp3: Invalid data found");
    }
    // While the file is being converted again, its progress shows.
    model.setProgressMark("/q/b.mp3", 0.5);
    EXPECT_EQ(cell(model, 1, 1), "50%");
    model.clearProgressMarks();

    // One copy leaves the list: the other keeps the mark. When the last one leaves, a file
    // added again under the same path comes unmarked.
    list.removeAt(1);
    EXPECT_EQ(cell(model, 1, 1), "Failed");
    list.removeAt(1);
    list.append(entry("b.mp3"));
    EXPECT_EQ(cell(model, 1, 1), "MP3");
    EXPECT_EQ(model.failureReason("/q/b.mp3"), "");

    model.setFailureMark("/q/a.mp3", "gone");
    model.clearFailureMark("/q/a.mp3");
    EXPECT_EQ(cell(model, 0, 1), "MP3");
    EXPECT_TRUE(tip(0, 1).isNull());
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
