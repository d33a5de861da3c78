#pragma once

#include "app/gui/TwipsRect.h"

#include <array>

// The main window's layout as designed, in twips. Every place lines up with a part of the
// background picture, so these numbers change only together with the artwork; the window, its
// button skin and the artwork generator all read them from here.
namespace sonvark::app::layout {

inline constexpr int kClientWidth = 10485;
inline constexpr int kClientHeight = 6810;

inline constexpr TwipsRect kLV{210, 1830, 6825, 4110};
inline constexpr int kFileNameColumnWidth = 5410;
inline constexpr int kFormatColumnWidth = 1410;

inline constexpr TwipsRect kPicText{2280, 3420, 2445, 315};
inline constexpr TwipsRect kLblText{150, 0, 2085, 210}; // inside picText

inline constexpr TwipsRect kCmbOF{7230, 2340, 3105, 330};
inline constexpr TwipsRect kCmbBR{7230, 2970, 1395, 330};
inline constexpr TwipsRect kCmbR{9030, 3000, 1335, 330};
inline constexpr TwipsRect kCmbChannel{7230, 3660, 3105, 330};
inline constexpr TwipsRect kTxtSplit{8310, 1550, 645, 345};
inline constexpr TwipsRect kCmbUnit{9000, 1550, 1335, 330};
inline constexpr TwipsRect kTxtPath{7230, 4380, 2235, 345};
inline constexpr TwipsRect kCmdBrowse{9600, 4370, 735, 375};
inline constexpr TwipsRect kImgPB{1640, 6130, 5415, 195};
inline constexpr TwipsRect kLblPB{3120, 6140, 2355, 195};

// An image that lights up under the mouse: where it lies, the picture it then shows (a file
// among the program's pictures, cut from the lit skin at the image's top-left corner in whole
// pixels, at this size) and the caption the skin draws on it.
struct HoverImage {
    TwipsRect place;
    const char* hoverPicture;
    int hoverWidth;
    int hoverHeight;
    const char* caption;
};

// The toolbar's commands. Each value is the number of its image (imgToolbar0 to imgToolbar6);
// there is no image 5.
enum class ToolbarCommand : int {
    AddFile = 0,
    Remove = 1,
    Options = 2,
    Help = 3,
    Exit = 4,
    AddFolder = 6,
};

// One more than the highest image number, for tables indexed by image number.
inline constexpr int kToolbarImageSlots = 7;

constexpr int toolbarImageNumber(ToolbarCommand command) {
    return static_cast<int>(command);
}

struct ToolbarEntry {
    ToolbarCommand command;
    HoverImage image;
};

// The toolbar images from left to right.
inline constexpr std::array<ToolbarEntry, 6> kToolbar = {{
    {ToolbarCommand::AddFile, {{285, 60, 720, 855}, "hover_add.jpg", 48, 57, "Add"}},
    {ToolbarCommand::AddFolder,
     {{1230, 40, 1020, 900}, "hover_add_folder.jpg", 68, 60, "Add Folder"}},
    {ToolbarCommand::Remove, {{2540, 40, 900, 900}, "hover_remove.jpg", 60, 60, "Remove"}},
    {ToolbarCommand::Options, {{3590, 50, 900, 900}, "hover_setting.jpg", 60, 60, "Setting"}},
    {ToolbarCommand::Help, {{4700, 50, 900, 900}, "hover_help.jpg", 60, 60, "Help"}},
    {ToolbarCommand::Exit, {{5610, 50, 900, 900}, "hover_exit.jpg", 60, 60, "Exit"}},
}};

// The large start image.
inline constexpr HoverImage kImgConvert{
    {7380, 5000, 2805, 1365}, "hover_convert.jpg", 185, 88, "Convert"};

// The start image while a run goes on: the Stop button, drawn over the start image's place. Its
// resting picture is cut from the plain skin with the Stop face, its hover picture from the lit
// one, both at the start image's top-left corner and size.
inline constexpr HoverImage kImgStop{kImgConvert.place, "hover_stop.jpg", kImgConvert.hoverWidth,
                                     kImgConvert.hoverHeight, "Stop"};
inline constexpr const char* kStopPicture = "stop.jpg";

// The focus marks' colours, taken from the skin so that each mark stands out where it lies: the
// toolbar's lit icon blue on the dark header, the start button's dark blue on the light panel.
inline constexpr unsigned kToolbarFocusMark = 0x8cc0ff;
inline constexpr unsigned kConvertFocusMark = 0x1f5fd6;

// Font sizes in points as designed.
inline constexpr double kWindowFontPoints = 9.0;
inline constexpr double kProgressFontPoints = 7.5;

} // namespace sonvark::app::layout
