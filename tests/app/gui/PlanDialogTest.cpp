// The file list's context menu and the planned pieces it shows, with a stand-in converter that
// reports the duration written in each input.
#include "MainWindowTestWorld.h"

#include "../../support/ConverterLink.h"

#include "app/gui/PlanDialog.h"

#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QTest>
#include <QTreeView>

namespace sonvark::app::testing {
namespace {

// Answers a probe with the duration the input holds; anything else would convert and leaves a
// mark beside the input.
const std::vector<std::string> kProbingConverter = {
    "if:convert",
    "touch:{input}.converted",
    "exit:1",
    "if:any",
    "eprint:Input #0, wav, from '{input}':\\n",
    "eprint:  Duration: {content}, bitrate: 1411 kb/s\\n",
    "eprint:  Stream #0:0: Audio: pcm_s16le, 44100 Hz, 2 channels, s16, 1411 kb/s\\n",
    "exit:1"};

void showActive(MainWindow& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == &window; }));
}

std::vector<std::vector<QString>> rows(const QTableWidget& table) {
    std::vector<std::vector<QString>> all;
    for (int row = 0; row < table.rowCount(); ++row) {
        std::vector<QString> cells;
        for (int column = 0; column < table.columnCount(); ++column) {
            cells.push_back(table.item(row, column) ? table.item(row, column)->text() : QString());
        }
        all.push_back(cells);
    }
    return all;
}

// A right-click on a row, and Shift+F10 on the current row, offer the plan; the dialog lists
// the pieces of that row's file as the window's settings would cut them, and converts nothing.
TEST(PlanDialog, TheListsContextMenuShowsTheRowsPlannedPieces) {
    WindowWorld world;
    world.converter = engine::ConverterLocation{world.path("probe")};
    test::placeActingConverter(world.converter.programPath, kProbingConverter);
    const std::string talk = world.path("talk.wav");
    writeFile(talk, "00:01:05.04");
    const std::string brief = world.path("brief.wav");
    writeFile(brief, "00:00:03.00");
    auto window = world.open();
    ASSERT_NO_FATAL_FAILURE(showActive(*window));
    window->fileList().appendAll({{brief, brief, "WAV"}, {talk, talk, "WAV"}});

    const auto chooseFromMenu = [&](const std::function<void()>& openMenu) {
        openMenu();
        EXPECT_TRUE(
            processEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        EXPECT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions().front()->text(), QStringLiteral("Show the planned pieces"));
        menu->actions().front()->trigger();
        menu->close();
    };
    auto& list = child<QTreeView>(*window, "LV");
    chooseFromMenu([&] {
        const QPoint row = list.visualRect(list.model()->index(1, 0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, row, list.viewport()->mapToGlobal(row));
        QCoreApplication::sendEvent(list.viewport(), &event);
    });

    PlanDialog* dialog = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        dialog = window->findChild<PlanDialog*>(QStringLiteral("frmPlan"));
        return dialog != nullptr && dialog->planned();
    }));
    EXPECT_EQ(dialog->status().text(), QString::fromStdString("3 pieces in " + world.outputFolder));
    const QString numbered = QStringLiteral("talk (%1/3)");
    EXPECT_EQ(rows(dialog->table()),
              (std::vector<std::vector<QString>>{
                  {"talk00000.mp3", "0:00.000", "0:30.000", numbered.arg(1), "1/3"},
                  {"talk00001.mp3", "0:30.000", "0:30.000", numbered.arg(2), "2/3"},
                  {"talk00002.mp3", "1:00.000", "0:05.040", numbered.arg(3), "3/3"}}));
    EXPECT_EQ(dialog->table().accessibleName(), QStringLiteral("Planned pieces"));
    EXPECT_EQ(dialog->table().horizontalHeaderItem(2)->text(), QStringLiteral("Length"));
    EXPECT_FALSE(exists(talk + ".converted"));
    EXPECT_EQ(window->fileList().count(), 2) << "a plan takes no file off the list";

    // Close ends the dialog; then the keyboard opens the menu on the current row.
    auto& close = child<QPushButton>(*dialog, "cmdClose");
    EXPECT_EQ(close.text(), QStringLiteral("Close"));
    close.click();
    ASSERT_TRUE(processEventsUntil(
        [&] { return window->findChild<PlanDialog*>(QStringLiteral("frmPlan")) == nullptr; }));
    ASSERT_NO_FATAL_FAILURE(showActive(*window));
    list.setFocus(Qt::OtherFocusReason);
    list.setCurrentIndex(list.model()->index(0, 0));
    chooseFromMenu([&] { QTest::keyClick(&list, Qt::Key_F10, Qt::ShiftModifier); });
    ASSERT_TRUE(processEventsUntil([&] {
        dialog = window->findChild<PlanDialog*>(QStringLiteral("frmPlan"));
        return dialog != nullptr && dialog->planned();
    }));
    EXPECT_EQ(rows(dialog->table()),
              (std::vector<std::vector<QString>>{
                  {"brief00000.mp3", "0:00.000", "0:03.000", "(the source's)", "(the source's)"}}));
}

} // namespace
} // namespace sonvark::app::testing
