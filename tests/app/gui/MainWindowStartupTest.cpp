// The main window's start-up: the values of its controls, the settings files it reads, its
// layout on screens of two densities, the colour key, and the emptying of the staging folder.
#include "MainWindowTestWorld.h"

#include <filesystem>

#include "app/gui/MainWindowLayout.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTreeView>

namespace sonvark::app::testing {
namespace {

// The seven texts the start-up shows in the format, bitrate, rate, channel, unit, split and
// output-folder controls, held as std::string so that a failed EXPECT_EQ prints both sides
// readably.
struct ShownChoices {
    std::string bitrate, rate, channels, format, path, unit, split;
};

// Reads each control by its object name through child, which throws std::runtime_error when no
// control has that name, so a renamed control fails the test with its name instead of a null
// dereference.
ShownChoices shownChoices(QWidget& window) {
    return {child<QComboBox>(window, "cmbBR").currentText().toStdString(),
            child<QComboBox>(window, "cmbR").currentText().toStdString(),
            child<QComboBox>(window, "cmbChannel").currentText().toStdString(),
            child<QComboBox>(window, "cmbOF").currentText().toStdString(),
            child<QLineEdit>(window, "txtPath").text().toStdString(),
            child<QComboBox>(window, "cmbUnit").currentText().toStdString(),
            child<QLineEdit>(window, "txtSplit").text().toStdString()};
}

TEST(MainWindowStartup, FirstStartWithoutSettingsFilesShowsTheDefaults) {
    // A fresh world has a program folder without setup.ini or options.ini and no settings folder,
    // so every value below is the window's built-in default.
    WindowWorld world;
    auto window = world.open();

    const ShownChoices shown = shownChoices(*window);
    EXPECT_EQ(shown.bitrate, "128");
    EXPECT_EQ(shown.rate, "44100");
    EXPECT_EQ(shown.channels, "Stereo");
    EXPECT_EQ(shown.format, "MP3");
    // With no stored path the box shows the output folder handed to the window through the world's
    // context.
    EXPECT_EQ(shown.path, world.outputFolder);
    EXPECT_EQ(shown.unit, "Seconds");
    EXPECT_EQ(shown.split, "30");
    // In the option values 0 means the sound reminder is on, while 0 for the cutter means off;
    // options.ini carries the same numbers.
    EXPECT_EQ(window->optionValues().soundReminder, 0) << "sound reminder on";
    EXPECT_EQ(window->optionValues().musicCutter, 0) << "cutter off";
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sonvark - Ver 1.0.0"));

    EXPECT_FALSE(child<QWidget>(*window, "picText").isHidden());
    EXPECT_EQ(child<QLabel>(*window, "lblText").text(), QStringLiteral("Drag & Drop Files Here"));
    EXPECT_EQ(child<QLabel>(*window, "lblPB").text(), QStringLiteral("0%"));
    // Progress starts empty: the bar image and the window's own bar width are both zero pixels,
    // matching the 0% label.
    EXPECT_EQ(child<QWidget>(*window, "imgPB").width(), 0);
    EXPECT_EQ(window->barWidth(), 0);
    EXPECT_TRUE(child<QWidget>(*window, "picDrop").isHidden());
    // The drop picture covers exactly the list's rectangle, so once it is shown it lies over the
    // list.
    EXPECT_EQ(child<QWidget>(*window, "picDrop").geometry(),
              child<QWidget>(*window, "LV").geometry());
    EXPECT_TRUE(child<QLineEdit>(*window, "txtPath").isReadOnly());
    EXPECT_EQ(child<QPushButton>(*window, "cmdBrowse").text(), QStringLiteral("Browse"));
    EXPECT_TRUE(world.host.messages.empty()) << "start-up never shows a message";
    EXPECT_FALSE(exists(world.programFolder + "/setup.ini")) << "start-up writes nothing";
    EXPECT_FALSE(exists(world.configFolder)) << "nor makes the settings folder";
}

TEST(MainWindowStartup, EveryBoxHoldsItsFixedList) {
    WindowWorld world;
    auto window = world.open();
    // Collects a box's item texts in index order; the order matters because setup.ini stores
    // positions in these lists, not texts.
    const auto items = [&](const char* name) {
        std::vector<std::string> texts;
        auto& box = child<QComboBox>(*window, name);
        for (int i = 0; i < box.count(); ++i) {
            texts.push_back(box.itemText(i).toStdString());
        }
        return texts;
    };
    using List = std::vector<std::string>;
    // Position 7 of this list is 128, the default bitrate; a stored 3 in setup.ini picks 64
    // instead.
    EXPECT_EQ(items("cmbBR"),
              (List{"32", "48", "56", "64", "80", "96", "112", "128", "192", "224", "256", "320"}));
    EXPECT_EQ(items("cmbR"), (List{"48000", "44100", "32000", "24000", "22050", "16000", "12000",
                                   "8000", "As the source"}));
    EXPECT_EQ(items("cmbChannel"), (List{"Mono", "Stereo", "As the source"}));
    EXPECT_EQ(items("cmbOF"), (List{"MP3", "WMA", "OGG", "WAV", "FLAC", "AC3", "AAC", "AMR", "MPG",
                                    "Original (no re-encoding)"}));
    EXPECT_EQ(items("cmbUnit"), (List{"Seconds", "Minutes", "Hours", "Chapters", "Whole file"}));
}

TEST(MainWindowStartup, ControlsCarryTheirTooltips) {
    WindowWorld world;
    auto window = world.open();
    const std::vector<std::pair<const char*, const char*>> tips = {
        {"cmbOF", "Output Format"},      {"cmbBR", "Audio Bitrate"},
        {"cmbR", "Audio Rate"},          {"cmbChannel", "MP3 Audio Channel(Stereo or Mono)"},
        {"txtSplit", "Split Time Unit"}, {"txtPath", "Select a Folder to Output"},
    };
    for (const auto& [name, tip] : tips) {
        EXPECT_EQ(child<QWidget>(*window, name).toolTip(), QString::fromLatin1(tip)) << name;
    }
    // For the unit box only the presence of a tooltip is checked, not its text.
    EXPECT_FALSE(child<QWidget>(*window, "cmbUnit").toolTip().isEmpty());
}

struct SetupCase {
    const char* name;
    std::string setupIni;
    ShownChoices expected; // an empty path stands for the default output folder
};

TEST(MainWindowStartup, SetupIniReplacesTheDefaults) {
    // Each setup.ini holds five quoted CRLF lines, read as bitrate, rate, channel, path and format
    // positions. In the first case 3, 0, 0 and 2 give 64, 48000, Mono and OGG from the lists
    // above, and the comma inside the quotes stays part of the path. In the third, 99 lies beyond
    // the twelve bitrates and abc is no number, so both keep 128 and MP3 while the other lines
    // still apply. Unit and split stay Seconds and 30 in every case.
    const std::vector<SetupCase> cases = {
        {"all values",
         "\"3\"\r\n\"0\"\r\n\"0\"\r\n\"/music/out, old\"\r\n\"2\"\r\n",
         {"64", "48000", "Mono", "OGG", "/music/out, old", "Seconds", "30"}},
        {"empty path line",
         "\"8\"\r\n\"6\"\r\n\"1\"\r\n\"\"\r\n\"4\"\r\n",
         {"192", "12000", "Stereo", "FLAC", "", "Seconds", "30"}},
        {"out of range and letters keep the defaults",
         "\"99\"\r\n\"1\"\r\n\"1\"\r\n\"/x\"\r\n\"abc\"\r\n",
         {"128", "44100", "Stereo", "MP3", "/x", "Seconds", "30"}},
    };
    for (const auto& one : cases) {
        // A new world per case, so each window sees only its own setup.ini and nothing left by an
        // earlier case.
        WindowWorld world;
        writeFile(world.programFolder + "/setup.ini", one.setupIni);
        auto window = world.open();
        ShownChoices expected = one.expected;
        // Resolved here because the default output folder's path is only known once the world's
        // temporary folder exists.
        if (expected.path.empty()) {
            expected.path = world.outputFolder;
        }
        const ShownChoices shown = shownChoices(*window);
        EXPECT_EQ(shown.bitrate, expected.bitrate) << one.name;
        EXPECT_EQ(shown.rate, expected.rate) << one.name;
        EXPECT_EQ(shown.channels, expected.channels) << one.name;
        EXPECT_EQ(shown.format, expected.format) << one.name;
        EXPECT_EQ(shown.path, expected.path) << one.name;
        EXPECT_EQ(shown.unit, expected.unit) << one.name;
        EXPECT_EQ(shown.split, expected.split) << one.name;
    }
}

TEST(MainWindowStartup, OptionsIniSetsTheOptionValues) {
    WindowWorld world;
    // Four plain CRLF lines, unquoted unlike setup.ini: reminder 1, cutter 1, cutter start 90
    // seconds and cutter length 3600 seconds.
    writeFile(world.programFolder + "/options.ini", "1\r\n1\r\n90\r\n3600\r\n");
    auto window = world.open();
    EXPECT_EQ(window->optionValues().soundReminder, 1);
    EXPECT_EQ(window->optionValues().musicCutter, 1);
    EXPECT_EQ(window->optionValues().cutterFrom, 90);
    EXPECT_EQ(window->optionValues().cutterDuration, 3600);
}

// Where each control must end up in pixels: its designed twips at 15 twips to a pixel, so that
// it lies on its part of the background picture whatever the screen's density.
struct Placement {
    const char* name;
    // The designed rectangle in twips from the layout header; dividing each side by 15 gives its
    // pixels at 96 dpi.
    layout::TwipsRect twips;
};

// Built once on first call as a function-local static. The toolbar images' object names do not
// follow the array's order: kToolbar[1] is checked against imgToolbar6 and kToolbar[2] to
// kToolbar[5] against imgToolbar1 to imgToolbar4.
const std::vector<Placement>& placements() {
    static const std::vector<Placement> all = {
        {"LV", layout::kLV},
        {"picText", layout::kPicText},
        {"cmbOF", layout::kCmbOF},
        {"cmbBR", layout::kCmbBR},
        {"cmbR", layout::kCmbR},
        {"cmbChannel", layout::kCmbChannel},
        {"txtSplit", layout::kTxtSplit},
        {"cmbUnit", layout::kCmbUnit},
        {"txtPath", layout::kTxtPath},
        {"cmdBrowse", layout::kCmdBrowse},
        {"imgConvert", layout::kImgConvert.place},
        {"lblPB", layout::kLblPB},
        {"imgToolbar0", layout::kToolbar[0].image.place},
        {"imgToolbar6", layout::kToolbar[1].image.place},
        {"imgToolbar1", layout::kToolbar[2].image.place},
        {"imgToolbar2", layout::kToolbar[3].image.place},
        {"imgToolbar3", layout::kToolbar[4].image.place},
        {"imgToolbar4", layout::kToolbar[5].image.place},
    };
    return all;
}

// Compares a pixel value with twips divided by 15 within one pixel; for example 1410 twips expect
// 94 pixels, and 93 or 95 still pass.
void expectNear(int actual, int twips, const std::string& what) {
    // Laying out at the screen's density and scaling afterwards rounds twice.
    EXPECT_NEAR(actual, twips / 15.0, 1.0) << what;
}

TEST(MainWindowLayout, ControlsLieOnTheirPixelsOfTheBackgroundAtEveryDensity) {
    // At 96, 120 and 144 dpi the factor is 96/dpi, that is 1, 0.8 and about 0.667, and every
    // control must still land on the same 96-dpi pixels of the background.
    for (const double dpi : {96.0, 120.0, 144.0}) {
        WindowWorld world;
        world.layoutDpi = dpi;
        auto window = world.open();
        const std::string at = " at " + std::to_string(static_cast<int>(dpi)) + " dpi";
        EXPECT_NEAR(window->scaleFactors().fx, 96.0 / dpi, 1e-9);
        expectNear(window->width(), layout::kClientWidth, "window width" + at);
        expectNear(window->height(), layout::kClientHeight, "window height" + at);
        for (const auto& [name, twips] : placements()) {
            if (std::string(name) == "picText") {
                continue; // it may grow about its centre to fit its text
            }
            const QRect actual = child<QWidget>(*window, name).geometry();
            expectNear(actual.x(), twips.left, std::string(name) + " left" + at);
            expectNear(actual.y(), twips.top, std::string(name) + " top" + at);
            expectNear(actual.width(), twips.width, std::string(name) + " width" + at);
            expectNear(actual.height(), twips.height, std::string(name) + " height" + at);
        }
        // For picText only the horizontal centre and the top are held to the design, which leaves
        // its width and height free.
        const QRect picText = child<QWidget>(*window, "picText").geometry();
        // Kept in twips on purpose: expectNear divides the centre and the top by 15 like every
        // other value.
        const QRect designed(layout::kPicText.left, layout::kPicText.top, layout::kPicText.width,
                             layout::kPicText.height);
        expectNear(picText.center().x(), designed.center().x(), "picText centre" + at);
        expectNear(picText.y(), designed.y(), "picText top" + at);
    }
}

TEST(MainWindowLayout, At96DpiTheDesignedPixelsAreExact) {
    WindowWorld world;
    auto window = world.open();
    // At 96 dpi the factor is 1 and nothing is rescaled, so sizes must match exactly instead of
    // within a pixel.
    EXPECT_EQ(window->size(), QSize(699, 454));
    EXPECT_EQ(child<QWidget>(*window, "cmbOF").geometry(), QRect(482, 156, 207, 22));
    EXPECT_EQ(child<QWidget>(*window, "LV").geometry(), QRect(14, 122, 455, 274));
    auto& list = child<QTreeView>(*window, "LV");
    // 361 of the list's 455 pixels go to the first column, leaving 94, the 1410 twips expected of
    // the second column below.
    EXPECT_EQ(list.columnWidth(0), 361);

    // The two columns fill the list's width together, with no scroll bar at rest.
    window->show();
    // The columns settle only after the shown window has been laid out; the wait's result is not
    // checked, so a timeout surfaces as the width and scroll-bar expectations failing.
    processEventsUntil([&] { return list.header()->length() == list.viewport()->width(); }, 5000);
    EXPECT_NEAR(list.columnWidth(1), 1410 / 15.0, 3.0);
    EXPECT_EQ(list.horizontalScrollBar()->maximum(), 0);
}

TEST(MainWindowLayout, FontsFollowTheDensityAndThePathBoxIsScaledTwice) {
    struct Expectation {
        const char* name;
        double designPoints;
        bool bold;
    };
    const std::vector<Expectation> fonts = {
        {"cmbOF", 9.0, false}, {"txtSplit", 9.0, false}, {"cmdBrowse", 9.0, false},
        {"lblPB", 7.5, true},  {"lblText", 9.0, true},
    };
    for (const double dpi : {96.0, 120.0}) {
        WindowWorld world;
        world.layoutDpi = dpi;
        auto window = world.open();
        // The test uses f for both factors, so at 120 dpi a 9-point design becomes 7.2 points and
        // 7.5 becomes 6.0.
        const double f = 96.0 / dpi;
        for (const auto& [name, points, bold] : fonts) {
            const QFont font = child<QWidget>(*window, name).font();
            EXPECT_NEAR(font.pointSizeF(), points * f, 0.01) << name << " at " << dpi;
            EXPECT_EQ(font.bold(), bold) << name;
        }
        // The output folder box is scaled by fy and then once more by fx.
        EXPECT_NEAR(child<QWidget>(*window, "txtPath").font().pointSizeF(), 9.0 * f * f, 0.01)
            << dpi;
    }
}

TEST(MainWindowStartup, ColourKeyAndCentringComeWithTheFirstTimerTick) {
    WindowWorld world;
    auto window = world.open();
    window->show();
    // Read right after show, before any event is processed, while the window still sits at
    // negative coordinates.
    EXPECT_LT(window->x(), 0) << "parked off the screen while it is prepared";
    EXPECT_LT(window->y(), 0);

    // The mask only appears with the first timer tick, so events are processed until it is
    // non-empty; the 20-second default bound only stops a hang.
    ASSERT_TRUE(processEventsUntil([&] { return !window->mask().isEmpty(); }));
    const QRegion mask = window->mask();
    EXPECT_FALSE(mask.contains(QPoint(0, 0))) << "the magenta corner is see-through";
    EXPECT_TRUE(mask.contains(child<QWidget>(*window, "LV").geometry().center()));
    // A point 5 pixels below the top edge in the middle is inside the mask while the corner at (0,
    // 0) is outside.
    EXPECT_TRUE(mask.contains(QPoint(window->width() / 2, 5)));

    const QRect screen = window->screen()->geometry();
    const QSize outer = window->frameGeometry().size();
    // Centred on the outer frame size with integer division; a 1920-pixel-wide screen at x 0 and a
    // 701-pixel frame, for example, give x = (1920 − 701) / 2 = 609.
    EXPECT_EQ(window->pos(), QPoint(screen.x() + (screen.width() - outer.width()) / 2,
                                    screen.y() + (screen.height() - outer.height()) / 2));
}

TEST(MainWindowStartup, StagingFolderIsEmptiedButLinkedFilesSurvive) {
    WindowWorld world;
    const std::string staging = world.stagingFolder;
    makeFolder(staging, 0700);
    makeFolder(staging + "/nested");
    makeFolder(staging + "/nested/deeper");
    makeFolder(staging + "/.hidden-folder");
    writeFile(staging + "/song.mp3.tmp", "a");
    writeFile(staging + "/.hidden", "b");
    writeFile(staging + "/nested/deeper/tmp.wav", "c");
    // The file is made read-only and nested/deeper loses its write bit; both must still be gone
    // after opening, nested removed as a whole.
    writeFile(staging + "/readonly.tmp", "d");
    ::chmod((staging + "/readonly.tmp").c_str(), 0444);
    ::chmod((staging + "/nested/deeper").c_str(), 0555);

    // The target lies outside the staging folder, reachable from it only through the symbolic link
    // made below.
    const std::string outside = world.path("keep");
    makeFolder(outside);
    writeFile(outside + "/precious.flac", "music");
    // staging/link points at the outside folder, so clearing that followed it would reach
    // precious.flac.
    ASSERT_EQ(::symlink(outside.c_str(), (staging + "/link").c_str()), 0);

    // Opening alone clears the staging folder; no show and no event processing are needed.
    auto window = world.open();

    EXPECT_FALSE(exists(staging + "/song.mp3.tmp"));
    EXPECT_FALSE(exists(staging + "/nested"));
    EXPECT_FALSE(exists(staging + "/.hidden"));
    EXPECT_FALSE(exists(staging + "/link"));
    EXPECT_TRUE(exists(staging + "/")) << "the folder itself stays, so that it stays ours";
    EXPECT_TRUE(std::filesystem::is_empty(staging)) << "hidden folders go as well";
    EXPECT_EQ(readFile(outside + "/precious.flac"), "music") << "a link is never followed";
}

TEST(MainWindowStartup, MissingStagingFolderIsNoTrouble) {
    WindowWorld world;
    auto window = world.open();
    // Opening does not create an absent staging folder, and its absence brings no message.
    EXPECT_FALSE(exists(world.stagingFolder));
    EXPECT_TRUE(world.host.messages.empty());
}

} // namespace
} // namespace sonvark::app::testing
