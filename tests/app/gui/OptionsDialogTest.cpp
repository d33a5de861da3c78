/*
 * Drives the options dialog over an options.ini in a temporary program folder. Each case writes
 * the file, then open() reads it into the shared OptionValues and builds a new dialog over those
 * values, so the file must be written before open. Controls are found by object name; Command1 is
 * OK and Command2 is Back. A case is judged on the messages the TestHost recorded, the fields of
 * values, and the exact bytes of options.ini afterwards, one CRLF line per value.
 */
#include "app/gui/OptionsDialog.h"
#include "../../support/DecimalCommaLocale.h"
#include "../../support/TemporaryFolder.h"
#include "../../support/TestHost.h"
#include "engine/run/FilesAtOnce.h"
#include "settings/OptionsFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

#include <string>

namespace sonvark::app {
namespace {

using settings::OptionValues;

// Sound reminder 0 (on), cutter 1 (on), start 90 seconds and length 3600 seconds, four lines only;
// the dialog shows them as 0 h 1 min 30 s and 1 h 0 min 0 s.
constexpr const char* kStoredFile = "0\r\n1\r\n90\r\n3600\r\n";

class OptionsDialogTest : public ::testing::Test {
protected:
    std::string programFolder() const { return folder.path(); }
    QString optionsPath() const { return QString::fromStdString(folder / "options.ini"); }

    void writeOptionsFile(const char* content) const {
        QFile file(optionsPath());
        // WriteOnly truncates, so a longer file from an earlier case leaves no lines behind.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray optionsFileContent() const {
        QFile file(optionsPath());
        // A missing file yields the text <missing>, which matches no expected content, so an
        // options.ini that was never written fails visibly.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Opens the dialog as the toolbar does, on the values read from options.ini.
    OptionsDialog& open() {
        // Some cases open the dialog with no options.ini at all, as a first start does.
        (void)settings::OptionsFile::inFolder(programFolder()).readInto(values);
        // Assigning destroys the dialog of any earlier open. open does not reset values before
        // reading, which is why looped cases that need defaults reset values themselves.
        dialog = std::make_unique<OptionsDialog>(host, values,
                                                 settings::SettingsFolders{programFolder(), ""});
        dialog->show();
        dialog->activateWindow();
        // One pass of events lets show and activation take effect before a test reads focus or
        // visibility.
        QApplication::processEvents();
        return *dialog;
    }

    template <typename Widget> Widget& control(const char* name) const {
        auto* widget = dialog->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return *widget;
    }
    QLineEdit& box(const char* name) const { return control<QLineEdit>(name); }
    // The six time boxes joined by commas as start hours, minutes, seconds then length hours,
    // minutes, seconds; kStoredFile gives 0,1,30,1,0,0.
    QString boxTexts() const {
        QStringList texts;
        for (const char* name :
             {"txtFromH", "txtFromM", "txtFromS", "txtToH", "txtToM", "txtToS"}) {
            texts << box(name).text();
        }
        return texts.join(QLatin1Char(','));
    }
    // True only when each of the six boxes has the given enabled state.
    bool allBoxesEnabled(bool enabled) const {
        for (const char* name :
             {"txtFromH", "txtFromM", "txtFromS", "txtToH", "txtToM", "txtToS"}) {
            if (box(name).isEnabled() != enabled) {
                return false;
            }
        }
        return true;
    }
    void clickOk() { control<QPushButton>("Command1").click(); }

    test::TemporaryFolder folder{"options"};
    test::TestHost host;
    OptionValues values;
    std::unique_ptr<OptionsDialog> dialog;
};

TEST_F(OptionsDialogTest, WithoutOptionsFileItOpensWithTheReminderOnAndTheCutterOff) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Options"));
    EXPECT_EQ(control<QComboBox>("cmbSR").currentText(), QStringLiteral("ON"));
    EXPECT_FALSE(control<QCheckBox>("chkMC").isChecked());
    // With no file the cutter times are zero and, with the cutter off, the boxes are disabled.
    EXPECT_EQ(boxTexts(), QStringLiteral("0,0,0,0,0,0"));
    EXPECT_TRUE(allBoxesEnabled(false));
}

TEST_F(OptionsDialogTest, StoredCutterTimesAreShownAsHoursMinutesAndSeconds) {
    writeOptionsFile(kStoredFile);
    open();
    EXPECT_TRUE(control<QCheckBox>("chkMC").isChecked());
    EXPECT_EQ(boxTexts(), QStringLiteral("0,1,30,1,0,0"));
    EXPECT_TRUE(allBoxesEnabled(true));
}

TEST_F(OptionsDialogTest, TheCheckBoxSwitchesTheTimeBoxesAndKeepsTheirTexts) {
    writeOptionsFile(kStoredFile);
    open();
    auto& chkMC = control<QCheckBox>("chkMC");
    chkMC.setChecked(false);
    EXPECT_TRUE(allBoxesEnabled(false));
    // Unticking only disables the boxes; their texts stay as they were.
    EXPECT_EQ(boxTexts(), QStringLiteral("0,1,30,1,0,0"));
    chkMC.setChecked(true);
    EXPECT_TRUE(allBoxesEnabled(true));
}

TEST_F(OptionsDialogTest, ARefusedOkShowsTheFirstFailingCheckAndChangesNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> entries;
        const char* message;
        const char* focus;
    };
    const Case cases[] = {
        {"start minutes 60", {{"txtFromM", "60"}}, "Minutes must less than 60", "txtFromM"},
        {"minutes checked before seconds",
         {{"txtFromM", "60"}, {"txtToS", "75"}},
         "Minutes must less than 60",
         "txtFromM"},
        {"duration minutes", {{"txtToM", "61"}}, "Minutes must less than 60", "txtToM"},
        {"start seconds 59.5", {{"txtFromS", "59.5"}}, "Seconds must less than 60", "txtFromS"},
        {"duration seconds", {{"txtToS", "75"}}, "Seconds must less than 60", "txtToS"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts again from kStoredFile and an empty message list, so the file
        // comparison below shows whether the refused OK wrote anything.
        writeOptionsFile(kStoredFile);
        host.messages.clear();
        open();
        const OptionValues before = values;
        for (const auto& [name, text] : c.entries) {
            box(name).setText(QString::fromLatin1(text));
        }
        // The sound reminder is switched to OFF as well, so a partial store before the refusal
        // would show in values.soundReminder.
        control<QComboBox>("cmbSR").setCurrentIndex(1);

        clickOk();

        // Exactly one message, from the first failing check: in the second case txtFromM 60 and
        // txtToS 75 both fail, yet only the minutes message appears and focus goes to txtFromM.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.message);
        // Every refusal carries the title Min and an exclamation icon, whichever box failed.
        EXPECT_EQ(host.messages[0].title, "Min");
        EXPECT_EQ(host.messages[0].icon, MessageIcon::Exclamation);
        EXPECT_EQ(dialog->focusWidget(), &box(c.focus));
        EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open";
        EXPECT_EQ(optionsFileContent(), QByteArray(kStoredFile));
        EXPECT_EQ(values.soundReminder, before.soundReminder);
        EXPECT_EQ(values.cutterFrom, before.cutterFrom);
    }
}

TEST_F(OptionsDialogTest, AnAcceptedOkStoresTheValuesWritesOptionsIniAndCloses) {
    struct Case {
        const char* name;
        bool cutter;
        int soundIndex;
        std::vector<std::pair<const char*, const char*>> entries;
        OptionValues expected;
        const char* file;
    };
    // Each case starts from no file and default values, so untouched boxes hold 0. In the first, 1
    // min and −5 s give 60 − 5 = 55 s of start and 2 h give 7200 s of length; the file holds those
    // four values followed by the defaults 1, 1, 0, 10 and 3. In the second the cutter is ticked
    // but every time is zero, so musicCutter is stored as 0. In the last, 100 h become 360000 s
    // while 59 s pass the seconds check.
    const Case cases[] = {
        {"negative seconds count as they are",
         true,
         0,
         {{"txtFromM", "1"}, {"txtFromS", "-5"}, {"txtToH", "2"}},
         {0, 1, 55, 7200},
         "0\r\n1\r\n55\r\n7200\r\n1\r\n1\r\n0\r\n10\r\n3\r\n"},
        {"all zero turns the cutter off",
         true,
         0,
         {{"txtFromM", "0"}, {"txtFromS", "0"}, {"txtToH", "0"}},
         {0, 0, 0, 0},
         "0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n3\r\n"},
        {"OFF is written as 1",
         false,
         1,
         {},
         {1, 0, 0, 0},
         "1\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n3\r\n"},
        {"hours are not limited",
         true,
         0,
         {{"txtFromH", "100"}, {"txtToS", "59"}},
         {0, 1, 360000, 59},
         "0\r\n1\r\n360000\r\n59\r\n1\r\n1\r\n0\r\n10\r\n3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file and resetting values make every case begin from the built-in defaults.
        QFile::remove(optionsPath());
        host.messages.clear();
        values = OptionValues{};
        open();
        // Only the OFF case leaves the cutter unticked and picks index 1 of the sound box, stored
        // as soundReminder 1 in the first line.
        control<QCheckBox>("chkMC").setChecked(c.cutter);
        control<QComboBox>("cmbSR").setCurrentIndex(c.soundIndex);
        for (const auto& [name, text] : c.entries) {
            box(name).setText(QString::fromLatin1(text));
        }

        clickOk();

        EXPECT_TRUE(host.messages.empty());
        // An accepted OK closes the dialog with result Accepted, updates values and rewrites the
        // file with all nine lines.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(values.soundReminder, c.expected.soundReminder);
        EXPECT_EQ(values.musicCutter, c.expected.musicCutter);
        EXPECT_EQ(values.cutterFrom, c.expected.cutterFrom);
        EXPECT_EQ(values.cutterDuration, c.expected.cutterDuration);
        EXPECT_EQ(optionsFileContent(), QByteArray(c.file));
    }
}

// Under a German locale the C library's decimal point is ",", yet the boxes read "." as theirs:
// 59.5 seconds are above 59 and refused, and 1.5 minutes with 0.5 seconds are 90.5 seconds.
TEST_F(OptionsDialogTest, BoxesReadAPointUnderADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    // Wrapped so that a locale that could not be set stops the test instead of letting it pass
    // without testing anything.
    ASSERT_NO_FATAL_FAILURE(locale.expectActive());
    writeOptionsFile(kStoredFile);
    open();
    box("txtFromS").setText(QStringLiteral("59.5"));
    clickOk();
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Seconds must less than 60");
    EXPECT_EQ(dialog->focusWidget(), &box("txtFromS"));
    EXPECT_EQ(optionsFileContent(), QByteArray(kStoredFile));

    host.messages.clear();
    // All six boxes are set, so that the stored texts, such as the 1 in txtToH, do not add to the
    // result; 0.25 h give 900 s.
    box("txtFromH").setText(QStringLiteral("0"));
    box("txtFromM").setText(QStringLiteral("1.5"));
    box("txtFromS").setText(QStringLiteral("0.5"));
    box("txtToH").setText(QStringLiteral("0.25"));
    box("txtToM").setText(QStringLiteral("0"));
    box("txtToS").setText(QStringLiteral("0"));
    clickOk();
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(values.cutterFrom, 90) << "90.5 rounds to the even neighbour";
    EXPECT_EQ(values.cutterDuration, 900);
    EXPECT_EQ(optionsFileContent(),
              QByteArray("0\r\n1\r\n90\r\n900\r\n1\r\n1\r\n0\r\n10\r\n3\r\n"));
}

TEST_F(OptionsDialogTest, WithTheCutterOffTheStoredTimesBecomeZero) {
    writeOptionsFile("0\r\n0\r\n90\r\n3600\r\n");
    open();
    EXPECT_EQ(boxTexts(), QStringLiteral("0,0,0,0,0,0")) << "the stored times are not shown";
    // OK stores zero times for the unticked cutter instead of the 90 and 3600 read from the file.
    clickOk();
    EXPECT_EQ(values.cutterFrom, 0);
    EXPECT_EQ(values.cutterDuration, 0);
}

TEST_F(OptionsDialogTest, BackOrTheCloseBoxChangeNothing) {
    for (const bool useCloseBox : {false, true}) {
        SCOPED_TRACE(useCloseBox ? "close box" : "Back");
        writeOptionsFile(kStoredFile);
        open();
        control<QComboBox>("cmbSR").setCurrentIndex(1);
        control<QCheckBox>("chkMC").setChecked(false);
        box("txtFromH").setText(QStringLiteral("5"));
        box("txtToS").setText(QStringLiteral("9"));

        if (useCloseBox) {
            dialog->close();
        } else {
            control<QPushButton>("Command2").click();
        }

        // After changes to all three kinds of control, values still hold kStoredFile's 0, 1, 90
        // and 3600 and the file is untouched.
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(values.soundReminder, 0);
        EXPECT_EQ(values.musicCutter, 1);
        EXPECT_EQ(values.cutterFrom, 90);
        EXPECT_EQ(values.cutterDuration, 3600);
        EXPECT_EQ(optionsFileContent(), QByteArray(kStoredFile));
    }
}

TEST_F(OptionsDialogTest, TheNumberingCheckBoxIsOnByDefaultAndStoredAsTheSixthLine) {
    open();
    auto& number = control<QCheckBox>("chkNumber");
    EXPECT_EQ(number.text(), QStringLiteral("Number the pieces in their tags"));
    EXPECT_EQ(number.accessibleName(), QStringLiteral("Number the pieces in their tags"));
    EXPECT_TRUE(number.isChecked());
    // The whole text is seen, not cut off at the box's right edge.
    EXPECT_LE(number.sizeHint().width(), number.width());

    // Opened from no file, so the written options.ini differs from the defaults only in its sixth
    // line, 0.
    number.setChecked(false);
    clickOk();
    EXPECT_EQ(values.numberPieces, 0);
    EXPECT_EQ(optionsFileContent(), QByteArray("0\r\n0\r\n0\r\n0\r\n1\r\n0\r\n0\r\n10\r\n3\r\n"));

    // Reopening reads the stored 0 into a new dialog; Back then keeps it.
    open();
    EXPECT_FALSE(control<QCheckBox>("chkNumber").isChecked());
    control<QPushButton>("Command2").click();
    EXPECT_EQ(values.numberPieces, 0);
}

// The cutter group lies out of sight, so Tab passes it by: Space can never tick what nobody sees.
// Its stored values are shown in it and kept all the same.
TEST_F(OptionsDialogTest, TheCutterGroupIsOutOfSightAndOutOfTheTabOrder) {
    writeOptionsFile("0\r\n1\r\n90\r\n3600\r\n");
    open();
    // The visible controls sit at fixed pixels inside a 224 by 254 dialog.
    EXPECT_EQ(dialog->size(), QSize(224, 254));
    EXPECT_EQ(control<QComboBox>("cmbSR").geometry(), QRect(32, 36, 163, 20));
    EXPECT_EQ(control<QCheckBox>("chkNumber").geometry(), QRect(32, 96, 189, 20));
    EXPECT_EQ(control<QComboBox>("cmbExisting").geometry(), QRect(32, 192, 163, 20));
    EXPECT_EQ(control<QPushButton>("Command2").geometry(), QRect(122, 220, 73, 27));
    auto& chkMC = control<QCheckBox>("chkMC");
    // The cutter check box and the time boxes start at or beyond the dialog's right edge, so they
    // are laid out yet never seen.
    EXPECT_GE(chkMC.x(), dialog->width());
    EXPECT_GE(box("txtFromH").x(), dialog->width());
    EXPECT_TRUE(chkMC.isChecked());
    EXPECT_EQ(box("txtToH").text(), QStringLiteral("1"));

    auto pressTab = [this] {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        // The key press goes to whichever widget holds focus, as a real Tab would.
        QApplication::sendEvent(dialog->focusWidget(), &tab);
    };
    control<QPushButton>("Command2").setFocus();
    pressTab();
    EXPECT_EQ(dialog->focusWidget(), &control<QComboBox>("cmbSR"))
        << "from the last visible control Tab goes round to the first";
    for (int i = 0; i < 10; ++i) {
        pressTab();
        EXPECT_NE(dialog->focusWidget(), &chkMC);
        EXPECT_NE(dialog->focusWidget(), &box("txtFromH"));
    }

    control<QPushButton>("Command1").click();
    EXPECT_EQ(values.musicCutter, 1) << "the unseen values are stored as they were";
    EXPECT_EQ(values.cutterDuration, 3600);
}

// What becomes of a file's pieces already in the output folder: a box with a name a screen
// reader can say, opening on the stored ninth line (none: ask), stored as that line on OK; the
// answer a run's question remembered is changed back here.
TEST_F(OptionsDialogTest, TheOlderSetBoxShowsTheStoredAnswerAndStoresTheChosenOne) {
    struct Case {
        const char* stored;
        const char* shown;
        const char* chosen;
        const char* written;
        std::int16_t value;
    };
    // The ninth line maps 3 to Ask, 1 to Keep both and 0 to Replace; an eight-line file shows Ask.
    // The last case turns a stored Replace back into Ask.
    const Case cases[] = {
        {"0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n", "Ask", "Keep both",
         "0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n1\r\n", settings::kExistingKeep},
        {"0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n1\r\n", "Keep both", "Ask",
         "0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n3\r\n", settings::kExistingAsk},
        {"0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n0\r\n", "Replace", "Replace",
         "0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n0\r\n", settings::kExistingReplace},
        {"0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n0\r\n", "Replace", "Ask",
         "0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n0\r\n10\r\n3\r\n", settings::kExistingAsk},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        writeOptionsFile(c.stored);
        open();
        auto& existing = control<QComboBox>("cmbExisting");
        EXPECT_EQ(existing.accessibleName(),
                  QStringLiteral("When a file's pieces are already there"));
        EXPECT_EQ(existing.currentText(), QString::fromLatin1(c.shown));
        auto* label = dialog->findChild<QLabel*>(QStringLiteral("LabelExisting"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->buddy(), &existing);
        existing.setCurrentIndex(existing.findText(QString::fromLatin1(c.chosen)));
        clickOk();
        EXPECT_EQ(values.existingSet, c.value);
        EXPECT_EQ(optionsFileContent(), QByteArray(c.written));
    }
}

// Cutting in a pause: a check box and the search window's box, on the visible part of the
// dialog with names a screen reader can say, stored as the seventh and eighth lines on OK; the
// box is only usable while the check box is on.
TEST_F(OptionsDialogTest, CutInPauseAndItsWindowAreShownAndStoredOnOk) {
    // The seventh line, 1, ticks the pause box; the eighth, 75, exceeds the box's maximum of 60
    // and is shown as 60.
    writeOptionsFile("0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n75\r\n");
    open();
    auto& pause = control<QCheckBox>("chkPause");
    auto& window = control<QSpinBox>("spnWindow");
    EXPECT_EQ(pause.accessibleName(), QStringLiteral("Cut in a pause near the split point"));
    EXPECT_FALSE(window.accessibleName().isEmpty());
    EXPECT_TRUE(pause.isChecked());
    EXPECT_EQ(window.value(), 60) << "a stored window beyond the range is shown within it";
    EXPECT_EQ(window.minimum(), 1);
    EXPECT_EQ(window.maximum(), 60);
    for (const QWidget* widget :
         {static_cast<const QWidget*>(&pause), static_cast<const QWidget*>(&window)}) {
        EXPECT_TRUE(dialog->rect().contains(widget->geometry()))
            << widget->objectName().toStdString();
        EXPECT_LT(widget->geometry().bottom(), control<QPushButton>("Command1").y());
    }
    EXPECT_LE(pause.sizeHint().width(), pause.width());
    EXPECT_TRUE(window.isEnabled());
    // The window box follows the check box's state at once, without OK.
    pause.setChecked(false);
    EXPECT_FALSE(window.isEnabled());
    pause.setChecked(true);
    window.setValue(25);
    clickOk();
    EXPECT_EQ(values.cutInPause, 1);
    EXPECT_EQ(values.pauseWindowSeconds, 25);
    // 25 replaces 75 in the eighth line, and the missing ninth line is written as 3.
    EXPECT_EQ(optionsFileContent(), QByteArray("0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n1\r\n25\r\n3\r\n"));

    // An older file of six lines opens with fixed cuts and a ten-second window.
    writeOptionsFile("0\r\n0\r\n0\r\n0\r\n1\r\n1\r\n");
    open();
    EXPECT_FALSE(control<QCheckBox>("chkPause").isChecked());
    EXPECT_EQ(control<QSpinBox>("spnWindow").value(), 10);
}

// The number of files converted at once: a box with its label on the visible part of the
// dialog, showing the stored value within what the machine allows, and stored as the fifth
// line of options.ini on OK.
TEST_F(OptionsDialogTest, FilesAtOnceIsShownWithinTheMachinesLimitAndStoredOnOk) {
    // The largest value the files box should allow, from the engine's limit and the machine's
    // cores; the cases below are measured against it.
    const int most = engine::usableFilesAtOnce(engine::kMostFilesAtOnce, engine::processorCores());
    struct Case {
        const char* stored;
        int shown;
    };
    // A four-line file gives 1; a stored 2 shows as 2 unless the machine allows fewer; 99 is
    // brought down to most and −3 up to 1.
    const Case cases[] = {
        {"0\r\n0\r\n0\r\n0\r\n", 1}, // four lines: one file at a time
        {"0\r\n0\r\n0\r\n0\r\n2\r\n1\r\n", std::min(2, most)},
        {"0\r\n0\r\n0\r\n0\r\n99\r\n1\r\n", most}, // out of range: brought into it
        {"0\r\n0\r\n0\r\n0\r\n-3\r\n1\r\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeOptionsFile(c.stored);
        values = OptionValues{};
        open();
        auto& files = control<QSpinBox>("spnFiles");
        EXPECT_EQ(files.accessibleName(), QStringLiteral("Files at once"));
        EXPECT_EQ(files.value(), c.shown);
        EXPECT_EQ(files.minimum(), 1);
        EXPECT_EQ(files.maximum(), most);
        EXPECT_TRUE(dialog->rect().contains(files.geometry()));
        const auto* label = dialog->findChild<QLabel*>(QStringLiteral("LabelFiles"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QStringLiteral("Files at once:"));
        EXPECT_TRUE(dialog->rect().contains(label->geometry()));
        EXPECT_LT(label->geometry().right(), files.x()) << "the box is right of its label";
        EXPECT_EQ(label->buddy(), &files);
    }

    // Acts on the dialog of the last case, opened from the −3 file; the written file keeps that
    // file's sixth line, 1, and adds the defaults for lines seven to nine.
    control<QSpinBox>("spnFiles").setValue(most);
    clickOk();
    EXPECT_EQ(values.filesAtOnce, most);
    EXPECT_EQ(optionsFileContent(), QByteArray("0\r\n0\r\n0\r\n0\r\n") + QByteArray::number(most) +
                                        QByteArray("\r\n1\r\n0\r\n10\r\n3\r\n"));
}

} // namespace
} // namespace sonvark::app
