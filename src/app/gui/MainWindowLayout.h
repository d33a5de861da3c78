#pragma once

#include <QRect>

#include <array>

// The main window's layout as designed, in twips (15 twips to a pixel at 96 dots per inch).
// Every place lines up with a part of the background picture, so these numbers change only
// together with the artwork.
namespace sonvark::app::layout {

constexpr QRect twips(int left, int top, int width, int height) {
    return QRect(left, top, width, height);
}

inline constexpr int kClientWidth = 10485;
inline constexpr int kClientHeight = 6810;

inline constexpr QRect kLV = twips(210, 1830, 6825, 4110);
inline constexpr int kFileNameColumnWidth = 5410;
inline constexpr int kFormatColumnWidth = 1410;

inline constexpr QRect kPicText = twips(2280, 3420, 2445, 315);
inline constexpr QRect kLblText = twips(150, 0, 2085, 210); // inside picText

inline constexpr QRect kCmbOF = twips(7230, 2340, 3105, 330);
inline constexpr QRect kCmbBR = twips(7230, 2970, 1395, 330);
inline constexpr QRect kCmbR = twips(9030, 3000, 1335, 330);
inline constexpr QRect kCmbChannel = twips(7230, 3660, 3105, 330);
inline constexpr QRect kTxtSplit = twips(8310, 1550, 645, 345);
inline constexpr QRect kCmbUnit = twips(9000, 1550, 1335, 330);
inline constexpr QRect kTxtPath = twips(7230, 4380, 2235, 345);
inline constexpr QRect kCmdBrowse = twips(9600, 4370, 735, 375);
inline constexpr QRect kImgConvert = twips(7380, 5000, 2805, 1365);
inline constexpr QRect kImgPB = twips(1640, 6130, 5415, 195);
inline constexpr QRect kLblPB = twips(3120, 6140, 2355, 195);

struct ToolbarPlace {
    int index;
    QRect place;
};

// The toolbar images from left to right; index 5 does not exist.
inline constexpr std::array<ToolbarPlace, 6> kToolbar = {{
    {0, twips(285, 60, 720, 855)},
    {6, twips(1230, 40, 1020, 900)},
    {1, twips(2540, 40, 900, 900)},
    {2, twips(3590, 50, 900, 900)},
    {3, twips(4700, 50, 900, 900)},
    {4, twips(5610, 50, 900, 900)},
}};

// Font sizes in points as designed.
inline constexpr double kWindowFontPoints = 9.0;
inline constexpr double kProgressFontPoints = 7.5;

} // namespace sonvark::app::layout
