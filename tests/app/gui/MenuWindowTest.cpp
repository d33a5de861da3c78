/*
 * Checks the menu window that offers Remove Selected and Remove All over a file list. The fixture
 * fills the list with three entries, records every text set on the hidden txtAction, and binds the
 * remove-selected word in a CommandDispatcher to removing row 0. Remove Selected works only by
 * writing its word into txtAction, which is then cleared, while Remove All empties the list
 * directly. The menu window is a top-level window of its own that is never shown.
 */
#include "app/gui/MenuWindow.h"
#include "../../support/TestHost.h"
#include "app/gui/CommandDispatcher.h"
#include "filelist/FileListOperations.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

#include <optional>

namespace sonvark::app {
namespace {

// A stand-in for the main window: it holds txtAction and the dispatcher, and the menu window
// beside it.
class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"a.mp3", "b.wav", "c.ogg"}) {
            list.append({std::string("/music/") + name, name, "MP3"});
        }
        // Turned off by hand after filling, so that Remove All can be seen to turn it back on.
        list.setPlaceholderVisible(false);
        txtAction = new QLineEdit(&mainWindow);
        txtAction->hide();
        // The recorder is connected first, so that it sees the texts in the order they were set.
        QObject::connect(txtAction, &QLineEdit::textChanged,
                         [this](const QString& text) { texts << text; });
        dispatcher = new CommandDispatcher(*txtAction, &mainWindow);
        dispatcher->bind(QString::fromLatin1(kRemoveSelectedWord),
                         [this] { filelist::removeSelectedEntry(list, selectedRow); });
        menuWindow = std::make_unique<MenuWindow>(list, host, *txtAction, &mainWindow);
    }

    test::TestHost host;
    filelist::FileList list;
    // Row 0 holds a.mp3, so removing the selected entry leaves b.wav first.
    std::optional<int> selectedRow = 0;
    QWidget mainWindow;
    QLineEdit* txtAction = nullptr;
    CommandDispatcher* dispatcher = nullptr;
    std::unique_ptr<MenuWindow> menuWindow;
    QStringList texts;
};

TEST_F(MenuWindowTest, TheMenuHasTheRemoveEntriesInOrder) {
    EXPECT_EQ(menuWindow->menuRemove().title(), QStringLiteral("Remove"));
    const auto actions = menuWindow->menuRemove().actions();
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Remove Selected"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Remove All"));
}

TEST_F(MenuWindowTest, RemoveSelectedGoesThroughTheCommandChannel) {
    menuWindow->menuRemoveSelected().trigger();

    // The word is set and then cleared, giving two texts; the list shrinking to two shows the
    // dispatcher recognised the word it was bound to.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("RemoveSelected"), QString()}));
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).fileNameCell, "b.wav");
    EXPECT_TRUE(txtAction->text().isEmpty());
}

TEST_F(MenuWindowTest, RemoveAllEmptiesTheListWithoutAnyWord) {
    menuWindow->menuRemoveAll().trigger();

    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.placeholderVisible());
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(MenuWindowTest, TheMenuWindowIsNeverShownWithItsOwner) {
    mainWindow.show();
    QApplication::processEvents();
    EXPECT_FALSE(menuWindow->isVisible());
    EXPECT_TRUE(menuWindow->isWindow());
}

TEST_F(MenuWindowTest, PopupShowsTheMenuAndDismissingItDoesNothing) {
    mainWindow.show();
    // Dismissing the popped-up menu without choosing leaves all three entries and writes no text.
    menuWindow->popupAt(mainWindow.mapToGlobal(QPoint(40, 10)));
    EXPECT_TRUE(menuWindow->menuRemove().isVisible());
    menuWindow->menuRemove().close();
    EXPECT_EQ(list.count(), 3);
    EXPECT_TRUE(texts.isEmpty());
}

} // namespace
} // namespace sonvark::app
