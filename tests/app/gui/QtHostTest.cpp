// The translations between the host interface and Qt, and the host's event handling.
#include "app/gui/QtHost.h"
#include "app/gui/HostConversions.h"
#include "app/gui/LabelText.h"

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace sonvark::app {
namespace {

// Each host icon maps to one Qt icon: Exclamation becomes Warning, and Error becomes Critical.
TEST(HostConversions, MessageIconsMapOntoQtIcons) {
    EXPECT_EQ(messageBoxIcon(MessageIcon::None), QMessageBox::NoIcon);
    EXPECT_EQ(messageBoxIcon(MessageIcon::Error), QMessageBox::Critical);
    EXPECT_EQ(messageBoxIcon(MessageIcon::Exclamation), QMessageBox::Warning);
    EXPECT_EQ(messageBoxIcon(MessageIcon::Information), QMessageBox::Information);
}

TEST(HostConversions, FilterPairsBecomeQtNameFilters) {
    // Each pair becomes "name (patterns)", with the semicolons turned into single spaces, so
    // "*.wav; *.flac" gives "*.wav *.flac". A name that already shows its pattern still gets the
    // pattern added.
    const QStringList filters = nameFilters({{"MP3 Files", "*.mp3"},
                                             {"All Media Formats", "*.mp3;*.wav; *.flac"},
                                             {"All files (*.*)", "*.*"}});
    EXPECT_EQ(filters, (QStringList{QStringLiteral("MP3 Files (*.mp3)"),
                                    QStringLiteral("All Media Formats (*.mp3 *.wav *.flac)"),
                                    QStringLiteral("All files (*.*) (*.*)")}));
}

TEST(HostConversions, SystemColourValuesKeepRedInTheLowByte) {
    // The system value puts red in the low byte, so 0x00336699 gives red 0x99, green 0x66 and blue
    // 0x33. Converting back gives the same value.
    const QColor colour = colorFromSystemValue(0x00336699);
    EXPECT_EQ(colour, QColor(0x99, 0x66, 0x33));
    EXPECT_EQ(systemValueFromColor(colour), 0x00336699u);
    EXPECT_EQ(systemValueFromColor(QColor(255, 0, 255)), 0x00FF00FFu);
}

TEST(HostConversions, ButtonFaceIsTheButtonColourOfThePalette) {
    QPalette palette;
    palette.setColor(QPalette::Button, QColor(1, 2, 3));
    palette.setColor(QPalette::Base, QColor(4, 5, 6));
    // Index 15 reads the Button colour and 5 reads Base. An index with no mapping, such as 9999,
    // falls back to Button.
    EXPECT_EQ(paletteColorForSystemIndex(palette, 15), QColor(1, 2, 3));
    EXPECT_EQ(paletteColorForSystemIndex(palette, 5), QColor(4, 5, 6));
    EXPECT_EQ(paletteColorForSystemIndex(palette, 9999), QColor(1, 2, 3));
}

TEST(LabelText, AmpersandsAreShownAsTheLabelShowsThem) {
    // "&&" shows as one ampersand, and a lone "&" is dropped, whether before a letter or at the
    // end. "&&&" leaves one ampersand, and an empty caption gives a null QString.
    const std::vector<std::pair<std::string, QString>> cases = {
        {"Drag && Drop Files Here", QStringLiteral("Drag & Drop Files Here")},
        {"Searching Files...", QStringLiteral("Searching Files...")},
        {"&Remove", QStringLiteral("Remove")},
        {"a &&& b", QStringLiteral("a & b")},
        {"ends with &", QStringLiteral("ends with ")},
        {"", QString()},
    };
    for (const auto& [caption, shown] : cases) {
        EXPECT_EQ(shownLabelText(caption), shown) << caption;
    }
}

TEST(QtHost, ShowMessageIsAModalBoxWithTitleTextAndOk) {
    QtHost host;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*> buttons;
    QTimer poll;
    poll.setInterval(10);
    // showMessage blocks in the box's own modal loop, so this 10 ms poll must find the box and
    // accept it. Otherwise the call never returns.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            poll.stop();
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            buttons = box->buttons();
            box->accept();
        }
    });
    poll.start();
    host.showMessage("Please add a file", "Add", MessageIcon::Exclamation);
    // The values captured in the timer are checked here, after the box has closed. The single
    // button is its only one.
    EXPECT_EQ(title, QStringLiteral("Add"));
    EXPECT_EQ(text, QStringLiteral("Please add a file"));
    EXPECT_EQ(icon, QMessageBox::Warning);
    EXPECT_EQ(buttons.size(), 1);
}

} // namespace
} // namespace sonvark::app
