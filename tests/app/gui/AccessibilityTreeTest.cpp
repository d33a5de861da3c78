// The windows as a screen reader sees them: every control that takes input has a role and a
// name, the captions are text rather than pixels, and nothing the eye cannot see takes the
// focus. The tree of the main window is printed as well, so that a change to it can be read.
#include "MainWindowTestWorld.h"

#include "../../support/TestHost.h"
#include "app/gui/OptionsDialog.h"
#include "settings/OptionValues.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QAccessibleValueInterface>
#include <QDialog>
#include <QLabel>
#include <QMetaEnum>

#include <iostream>
#include <sstream>

namespace sonvark::app::testing {
namespace {

std::string roleName(QAccessible::Role role) {
    const char* name = QMetaEnum::fromType<QAccessible::Role>().valueToKey(role);
    return name != nullptr ? name : std::to_string(role);
}

// One line per interface: its role, its name in quotes, and its value or description where it
// has one, indented by its depth.
void dumpInterface(QAccessibleInterface* node, int depth, std::ostringstream& out) {
    if (node == nullptr || !node->isValid()) {
        return;
    }
    QString line = QString(depth * 2, QLatin1Char(' ')) +
                   QString::fromStdString(roleName(node->role())) + QStringLiteral(" \"") +
                   node->text(QAccessible::Name) + QLatin1Char('"');
    const QString value = node->text(QAccessible::Value);
    if (!value.isEmpty()) {
        line += QStringLiteral(" value=\"") + value + QLatin1Char('"');
    }
    if (QAccessibleValueInterface* number = node->valueInterface()) {
        line += QStringLiteral(" current=") + number->currentValue().toString();
    }
    for (const auto& [label, relation] : node->relations(QAccessible::Label)) {
        line += QStringLiteral(" label=\"") + label->text(QAccessible::Name) + QLatin1Char('"');
    }
    const QString description = node->text(QAccessible::Description);
    if (!description.isEmpty()) {
        line += QStringLiteral(" description=\"") + description + QLatin1Char('"');
    }
    if (node->state().invisible) {
        line += QStringLiteral(" [invisible]");
    }
    out << line.toStdString() << '\n';
    // A list's rows are its model's; the header and the first rows show what a reader hears.
    const int shown = node->role() == QAccessible::List || node->role() == QAccessible::Tree ||
                              node->role() == QAccessible::Table
                          ? std::min(node->childCount(), 4)
                          : node->childCount();
    for (int i = 0; i < shown; ++i) {
        dumpInterface(node->child(i), depth + 1, out);
    }
}

std::string accessibilityTree(QWidget& window) {
    std::ostringstream out;
    dumpInterface(QAccessible::queryAccessibleInterface(&window), 0, out);
    return out.str();
}

// Widgets that the keyboard can reach and that the eye can see.
std::vector<QWidget*> focusableWidgets(QWidget& window) {
    std::vector<QWidget*> found;
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if ((widget->focusPolicy() & Qt::TabFocus) != 0 && widget->isVisibleTo(&window) &&
            widget->isEnabled() && widget->window() == &window && widget->focusProxy() == nullptr) {
            found.push_back(widget);
        }
    }
    return found;
}

// Every control the keyboard reaches says what it is and what it is called, and lies inside its
// window, where the eye finds it as the focus moves.
void expectReadableAndInside(QWidget& window) {
    const QRect inside = window.rect();
    const std::vector<QWidget*> focusable = focusableWidgets(window);
    ASSERT_FALSE(focusable.empty());
    for (QWidget* widget : focusable) {
        SCOPED_TRACE(widget->objectName().toStdString());
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(node, nullptr);
        // A plain widget's role, which a screen reader calls a "filler".
        EXPECT_NE(node->role(), QAccessible::Client);
        EXPECT_NE(node->role(), QAccessible::NoRole);
        EXPECT_FALSE(node->text(QAccessible::Name).trimmed().isEmpty());
        const QRect place(widget->mapTo(&window, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(inside.contains(place)) << "at " << place.x() << "," << place.y();
    }
}

class AccessibilityTreeTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = world.open();
        window->show();
        ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); }));
    }

    QAccessibleInterface& nodeOf(const char* name) {
        QAccessibleInterface* node =
            QAccessible::queryAccessibleInterface(&child<QWidget>(*window, name));
        if (node == nullptr) {
            throw std::runtime_error(std::string("no accessible interface for ") + name);
        }
        return *node;
    }

    WindowWorld world;
    std::unique_ptr<MainWindow> window;
};

TEST_F(AccessibilityTreeTest, TheMainWindowsControlsAreNamedAndInsideIt) {
    std::cout << accessibilityTree(*window);
    expectReadableAndInside(*window);
}

TEST_F(AccessibilityTreeTest, TheSettingDialogsReachableControlsAreNamedAndInsideIt) {
    settings::OptionValues values;
    OptionsDialog dialog(world.host, values, settings::SettingsFolders{world.configFolder, ""});
    dialog.show();
    ASSERT_TRUE(processEventsUntil([&] { return dialog.isVisible(); }));
    std::cout << accessibilityTree(dialog);
    expectReadableAndInside(dialog);
}

// The caption a screen reader says with a control: the text of the label the control is
// labelled by (its buddy), empty when there is none.
std::string labelledBy(QAccessibleInterface& node) {
    std::string labels;
    for (const auto& [label, relation] : node.relations(QAccessible::Label)) {
        labels += label->text(QAccessible::Name).toStdString();
    }
    return labels;
}

// Each control as a screen reader announces it: its role, its name, and the caption that the eye
// reads beside it as its label. A combo box is named by its current item in this Qt; its caption
// comes with it as its label, so a reader says "Bitrate (kbps), 128, combo box".
TEST_F(AccessibilityTreeTest, EachControlHasTheRoleAndNameOfWhatTheEyeSees) {
    struct Case {
        const char* control;
        QAccessible::Role role;
        const char* name;
        const char* label;
    };
    const Case cases[] = {
        {"imgToolbar0", QAccessible::Button, "Add", ""},
        {"imgToolbar6", QAccessible::Button, "Add Folder", ""},
        {"imgToolbar1", QAccessible::Button, "Remove", ""},
        {"imgToolbar2", QAccessible::Button, "Setting", ""},
        {"imgToolbar3", QAccessible::Button, "Help", ""},
        {"imgToolbar4", QAccessible::Button, "Exit", ""},
        {"imgConvert", QAccessible::Button, "Convert", ""},
        {"cmdBrowse", QAccessible::Button, "Browse", ""},
        {"cmbOF", QAccessible::ComboBox, "MP3", "Output Format"},
        {"cmbBR", QAccessible::ComboBox, "128", "Bitrate (kbps)"},
        {"cmbR", QAccessible::ComboBox, "44100", "Sample Rate (Hz)"},
        {"cmbChannel", QAccessible::ComboBox, "Stereo", "Channels"},
        {"txtSplit", QAccessible::EditableText, "Split every", "Split every"},
        {"cmbUnit", QAccessible::ComboBox, "Seconds", ""},
        {"txtPath", QAccessible::EditableText, "Output Folder", "Output Folder"},
        // Qt's list interface keeps no label relation; the list is named by its caption.
        {"LV", QAccessible::Tree, "Files to convert", ""},
        {"imgPB", QAccessible::ProgressBar, "Progress", "Progress"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QAccessibleInterface& node = nodeOf(c.control);
        EXPECT_EQ(roleName(node.role()), roleName(c.role));
        EXPECT_EQ(node.text(QAccessible::Name).toStdString(), c.name);
        EXPECT_EQ(labelledBy(node), c.label);
    }
    // The unit box has no caption of its own; what it is comes as its description.
    EXPECT_EQ(nodeOf("cmbUnit").text(QAccessible::Description).toStdString(),
              "Unit of the Split Time");
    // The image buttons can be pressed through the reader, as a click presses them.
    ASSERT_NE(nodeOf("imgToolbar3").actionInterface(), nullptr);
    world.host.shellOpens = false;
    nodeOf("imgToolbar3").actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(world.host.messages.size(), 1u) << "Help was pressed";
}

// The captions over the skin are labels with their own text, each the label of its control.
TEST_F(AccessibilityTreeTest, TheCaptionsAreTextLabelsOfTheirControls) {
    struct Case {
        const char* caption;
        const char* control;
    };
    const Case cases[] = {
        {"Files to convert", "LV"},   {"Split every", "txtSplit"},  {"Output Format", "cmbOF"},
        {"Bitrate (kbps)", "cmbBR"},  {"Sample Rate (Hz)", "cmbR"}, {"Channels", "cmbChannel"},
        {"Output Folder", "txtPath"}, {"Progress", "imgPB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QLabel* label = nullptr;
        for (QLabel* candidate : window->findChildren<QLabel*>()) {
            if (candidate->text() == QString::fromUtf8(c.caption)) {
                label = candidate;
            }
        }
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisibleTo(window.get()));
        EXPECT_EQ(label->buddy(), &child<QWidget>(*window, c.control));
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(label);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->text(QAccessible::Name).toStdString(), c.caption);
    }
}

// The progress bar tells its value as a number, the caption's percentage as its text.
TEST_F(AccessibilityTreeTest, TheProgressBarReadsItsValue) {
    window->windowModel().progress(0.45, "45%");
    QAccessibleInterface& bar = nodeOf("imgPB");
    ASSERT_NE(bar.valueInterface(), nullptr);
    EXPECT_EQ(bar.valueInterface()->currentValue().toInt(), 45);
    EXPECT_EQ(bar.valueInterface()->maximumValue().toInt(), 100);
    EXPECT_EQ(bar.text(QAccessible::Value).toStdString(), "45%");
}

} // namespace
} // namespace sonvark::app::testing
