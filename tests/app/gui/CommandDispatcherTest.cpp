/*
 * Drives a CommandDispatcher through the text of a QLineEdit. Exactly "RemoveSelected" runs the
 * bound removal, and any text written there is emptied afterwards. Each test sets the text and
 * then checks the file list, the text seen inside the action, and every text the line edit took in
 * order.
 */
#include "app/gui/CommandDispatcher.h"
#include "filelist/FileList.h"
#include "filelist/FileListOperations.h"

#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace sonvark::app {
namespace {

// Three entries in a known order, so a removal can be checked by which names remain.
filelist::FileList threeFiles() {
    filelist::FileList list;
    for (const char* name : {"a.mp3", "b.wav", "c.ogg"}) {
        list.append({std::string("/music/") + name, name, "MP3"});
    }
    list.setPlaceholderVisible(false);
    return list;
}

// The main window's wiring: txtAction with the dispatcher, "RemoveSelected" bound to the
// removal of the list view's selected row.
class CommandDispatcherTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The recorder is connected first, so that it sees the texts in the order they were set.
        QObject::connect(&txtAction, &QLineEdit::textChanged,
                         [this](const QString& text) { texts << text; });
        dispatcher = std::make_unique<CommandDispatcher>(txtAction);
        // The action records the text it sees, so tests can tell whether it ran (the text stays
        // null) and what the channel held meanwhile.
        dispatcher->bind(QString::fromLatin1(kRemoveSelectedWord), [this] {
            textDuringAction = txtAction.text();
            filelist::removeSelectedEntry(list, selectedRow);
        });
    }

    QLineEdit txtAction;
    std::unique_ptr<CommandDispatcher> dispatcher;
    filelist::FileList list = threeFiles();
    // Row 1 is b.wav, so one removal leaves a.mp3 and c.ogg.
    std::optional<int> selectedRow = 1;
    QString textDuringAction;
    QStringList texts;
};

TEST_F(CommandDispatcherTest, TheWordRemovesTheSelectedRowAndTheChannelIsEmptiedAfterwards) {
    txtAction.setText(QStringLiteral("RemoveSelected"));

    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.at(0).fileNameCell, "a.mp3");
    EXPECT_EQ(list.at(1).fileNameCell, "c.ogg");
    EXPECT_EQ(textDuringAction, QStringLiteral("RemoveSelected"))
        << "the word stays in the channel while its action runs";
    EXPECT_TRUE(txtAction.text().isEmpty());
    // The emptying after the action is itself a text change, so the recorder sees the word and
    // then an empty text.
    EXPECT_EQ(texts, (QStringList{QStringLiteral("RemoveSelected"), QString()}));
}

TEST_F(CommandDispatcherTest, TextsThatAreNotExactlyTheWordOnlyEmptyTheChannel) {
    // Other case, spaces around the word, a longer word and a prefix are all rejected; the list
    // keeps its three files.
    for (const char* text : {"removeselected", "REMOVESELECTED", "RemoveSelected ",
                             " RemoveSelected", "RemoveSelectedX", "Remove"}) {
        SCOPED_TRACE(text);
        txtAction.setText(QString::fromLatin1(text));
        EXPECT_EQ(list.count(), 3);
        EXPECT_TRUE(txtAction.text().isEmpty());
    }
    EXPECT_TRUE(textDuringAction.isNull());
}

TEST_F(CommandDispatcherTest, AnEmptyTextDoesNothing) {
    // An empty text neither runs the action nor changes the channel, so nothing is recorded.
    txtAction.setText(QString());
    EXPECT_EQ(list.count(), 3);
    EXPECT_TRUE(texts.isEmpty());
}

TEST_F(CommandDispatcherTest, WithNoRowSelectedTheWordRemovesNothing) {
    // Removing with no selected row leaves all three files; the channel is still emptied.
    selectedRow.reset();
    txtAction.setText(QStringLiteral("RemoveSelected"));
    EXPECT_EQ(list.count(), 3);
    EXPECT_TRUE(txtAction.text().isEmpty());
}

TEST_F(CommandDispatcherTest, TheWordWorksEveryTimeItIsWritten) {
    // The second write works because the first was emptied. Row 1 is then c.ogg, so only a.mp3
    // remains.
    txtAction.setText(QStringLiteral("RemoveSelected"));
    txtAction.setText(QStringLiteral("RemoveSelected"));
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0).fileNameCell, "a.mp3");
}

} // namespace
} // namespace sonvark::app
