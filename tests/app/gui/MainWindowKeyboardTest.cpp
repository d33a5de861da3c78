// The window without a mouse: every button is reached by Tab and named, the shortcut keys run
// the commands their buttons run, and are away while a run keeps those buttons away.
#include "MainWindowTestWorld.h"

#include "chrome/gui/ImageButton.h"

#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace sonvark::app::testing {
namespace {

// Shortcut keys only reach the active window.
void showActive(MainWindow& window) {
    window.show();
    window.activateWindow();
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == &window; }));
}

// Types a key combination into the widget with the focus, as the keyboard does: the window's
// shortcuts see it before the widget does.
void press(MainWindow& window, const QKeySequence& keys) {
    QWidget* target =
        QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &window;
    QTest::keyClick(target, keys[0].key(), keys[0].keyboardModifiers());
}

QString focusName() {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? focus->objectName() : QStringLiteral("<none>");
}

struct ShortcutCase {
    const char* name;
    QKeySequence keys;
    // Where the focus is when the key is pressed.
    const char* focus;
    // Whether the command ran, read from what the window asked of the host or did.
    std::function<bool(const WindowWorld&, MainWindow&)> ran;
};

const std::vector<ShortcutCase>& shortcutCases() {
    static const std::vector<ShortcutCase> cases = {
        {"Add", QKeySequence(Qt::CTRL | Qt::Key_O), "txtSplit",
         [](const WindowWorld& w, MainWindow&) { return w.host.fileDialogs.size() == 1; }},
        {"Add Folder", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), "cmbOF",
         [](const WindowWorld& w, MainWindow&) { return w.host.browseCaptions.size() == 1; }},
        {"Help", QKeySequence(Qt::Key_F1), "LV",
         [](const WindowWorld& w, MainWindow&) { return w.host.opened.size() == 1; }},
        {"Exit", QKeySequence(Qt::CTRL | Qt::Key_Q), "cmdBrowse",
         [](const WindowWorld& w, MainWindow&) { return w.endings.size() == 1; }},
        // The piece length of 0 makes Convert's first step refuse at once with a message;
        // Stop with no run going on says nothing.
        {"Convert", QKeySequence(Qt::CTRL | Qt::Key_Return), "txtSplit",
         [](const WindowWorld& w, MainWindow&) { return !w.host.messages.empty(); }},
        {"Convert from the keypad",
         QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Enter)),
         "cmbUnit", [](const WindowWorld& w, MainWindow&) { return !w.host.messages.empty(); }},
        {"Remove Selected", QKeySequence(Qt::Key_Delete), "LV",
         [](const WindowWorld&, MainWindow& window) { return window.fileList().count() == 1; }},
    };
    return cases;
}

TEST(MainWindowKeyboard, EachShortcutRunsItsCommandAndNothingWhileTheRunHasTheCommandsAway) {
    for (const engine::Commands commands :
         {engine::Commands::Enabled, engine::Commands::Disabled}) {
        const bool enabled = commands == engine::Commands::Enabled;
        for (const ShortcutCase& c : shortcutCases()) {
            SCOPED_TRACE(std::string(c.name) + (enabled ? "" : " during a run"));
            WindowWorld world;
            auto window = world.open();
            ASSERT_NO_FATAL_FAILURE(showActive(*window));
            window->fileList().appendAll({{"/a", "/a", "MP3"}, {"/b", "/b", "MP3"}});
            child<QLineEdit>(*window, "txtSplit").setText(QStringLiteral("0"));
            auto& list = child<QTreeView>(*window, "LV");
            list.setCurrentIndex(list.model()->index(0, 0));
            child<QWidget>(*window, c.focus).setFocus(Qt::TabFocusReason);
            window->windowModel().setCommands(commands);
            ASSERT_EQ(focusName(), QString::fromLatin1(c.focus));

            press(*window, c.keys);

            EXPECT_EQ(c.ran(world, *window), enabled);
            if (!enabled) {
                EXPECT_TRUE(world.host.messages.empty());
                EXPECT_EQ(window->fileList().count(), 2);
            }
        }
    }
}

// Delete removes a file only from the list. In the piece length box it deletes a character, and
// elsewhere it removes nothing.
TEST(MainWindowKeyboard, DeleteOutsideTheListRemovesNoFile) {
    for (const char* focus : {"txtSplit", "cmbOF", "imgConvert"}) {
        SCOPED_TRACE(focus);
        WindowWorld world;
        auto window = world.open();
        ASSERT_NO_FATAL_FAILURE(showActive(*window));
        window->fileList().appendAll({{"/a", "/a", "A"}, {"/b", "/b", "B"}});
        auto& list = child<QTreeView>(*window, "LV");
        list.setCurrentIndex(list.model()->index(0, 0));
        auto& pieceLength = child<QLineEdit>(*window, "txtSplit");
        pieceLength.setText(QStringLiteral("30"));
        child<QWidget>(*window, focus).setFocus(Qt::TabFocusReason);
        // Tab selects the whole text of a box it enters; the edit is one character.
        pieceLength.setCursorPosition(0);

        press(*window, QKeySequence(Qt::Key_Delete));

        EXPECT_EQ(window->fileList().count(), 2);
        EXPECT_EQ(pieceLength.text(),
                  focus == std::string("txtSplit") ? QStringLiteral("0") : QStringLiteral("30"));
    }
}

TEST(MainWindowKeyboard, TheStartKeyStopsTheRunItStarted) {
    WindowWorld world;
    const HeldConverter converter(world);
    world.converter = {converter.path()};
    auto window = world.open();
    ASSERT_NO_FATAL_FAILURE(showActive(*window));
    const std::string input = world.path("input.mp3");
    writeFile(input, "not really audio");
    window->fileList().append({input, input, "MP3"});
    const QKeySequence start(Qt::CTRL | Qt::Key_Return);

    press(*window, start);
    ASSERT_TRUE(processEventsUntil([&] { return window->conversionRun().running(); }));
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Stop"));
    press(*window, start);
    ASSERT_TRUE(processEventsUntil([&] { return !window->conversionRun().running(); }));

    EXPECT_EQ(window->conversionRun().lastReport().ending, engine::RunReport::Ending::Interrupted);
    EXPECT_EQ(window->fileList().count(), 1);
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Convert"));
}

TEST(MainWindowKeyboard, TabGoesThroughTheToolbarTheListTheSettingsAndThenStart) {
    WindowWorld world;
    auto window = world.open();
    ASSERT_NO_FATAL_FAILURE(showActive(*window));
    // A format whose command line reads every box, so that none of them is passed over.
    child<QComboBox>(*window, "cmbOF").setCurrentText(QStringLiteral("MP3"));
    const QStringList expected = {
        "imgToolbar0", "imgToolbar6", "imgToolbar1", "imgToolbar2", "imgToolbar3", "imgToolbar4",
        "LV",          "txtSplit",    "cmbUnit",     "cmbOF",       "cmbBR",       "cmbR",
        "cmbChannel",  "txtPath",     "cmdBrowse",   "imgConvert",  "imgToolbar0"};
    window->toolbarImage(layout::ToolbarCommand::AddFile).setFocus(Qt::TabFocusReason);

    QStringList seen = {focusName()};
    while (seen.size() < expected.size()) {
        press(*window, QKeySequence(Qt::Key_Tab));
        seen << focusName();
    }
    EXPECT_EQ(seen, expected);

    press(*window, QKeySequence(Qt::SHIFT | Qt::Key_Backtab));
    EXPECT_EQ(focusName(), QStringLiteral("imgConvert")) << "Shift+Tab goes back round";
}

TEST(MainWindowKeyboard, EveryButtonTakesTheFocusAndIsNamedWithItsKeys) {
    WindowWorld world;
    auto window = world.open();
    struct Button {
        chrome::ImageButton& image;
        const char* name;
        const char* tooltip;
    };
    using layout::ToolbarCommand;
    const std::vector<Button> buttons = {
        {window->toolbarImage(ToolbarCommand::AddFile), "Add", "Add (Ctrl+O)"},
        {window->toolbarImage(ToolbarCommand::AddFolder), "Add Folder",
         "Add Folder (Ctrl+Shift+O)"},
        {window->toolbarImage(ToolbarCommand::Remove), "Remove", "Remove"},
        {window->toolbarImage(ToolbarCommand::Options), "Setting", "Setting"},
        {window->toolbarImage(ToolbarCommand::Help), "Help", "Help (F1)"},
        {window->toolbarImage(ToolbarCommand::Exit), "Exit", "Exit (Ctrl+Q)"},
        {window->convertImage(), "Convert", "Convert (Ctrl+Return)"},
    };
    for (const Button& button : buttons) {
        SCOPED_TRACE(button.name);
        EXPECT_TRUE(button.image.focusPolicy() & Qt::TabFocus);
        EXPECT_EQ(button.image.accessibleName(), QString::fromLatin1(button.name));
        EXPECT_EQ(button.image.toolTip(), QString::fromLatin1(button.tooltip));
    }

    window->windowModel().setCommands(engine::Commands::Disabled);
    EXPECT_EQ(window->convertImage().accessibleName(), QStringLiteral("Stop"));
    EXPECT_EQ(window->convertImage().toolTip(), QStringLiteral("Stop (Ctrl+Return)"));
}

// The Remove menu answers the keyboard too: Space on the focused Remove button opens it, and
// its first item removes the selected file.
TEST(MainWindowKeyboard, TheRemoveMenuOpensAndRemovesFromTheKeyboard) {
    WindowWorld world;
    auto window = world.open();
    ASSERT_NO_FATAL_FAILURE(showActive(*window));
    window->fileList().appendAll({{"/a", "/a", "A"}, {"/b", "/b", "B"}});
    auto& list = child<QTreeView>(*window, "LV");
    list.setCurrentIndex(list.model()->index(1, 0));
    window->toolbarImage(layout::ToolbarCommand::Remove).setFocus(Qt::TabFocusReason);

    press(*window, QKeySequence(Qt::Key_Space));
    ASSERT_TRUE(processEventsUntil([] { return QApplication::activePopupWidget() != nullptr; }));
    QWidget* menu = QApplication::activePopupWidget();
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);

    ASSERT_TRUE(processEventsUntil([&] { return window->fileList().count() == 1; }));
    EXPECT_EQ(window->fileList().queue(), std::vector<std::string>{"/a"});
}

} // namespace
} // namespace sonvark::app::testing
