#pragma once

#include "app/gui/TwipsRect.h"

// The options dialog's layout as designed, in twips. The dialog and the artwork generator (which
// draws the background under the controls) both read it from here.
namespace sonvark::app::optionsLayout {

using layout::TwipsRect;

inline constexpr int kClientWidth = 3360;
inline constexpr int kClientHeight = 3810;

// A label takes the size of its caption and is placed by its top-left corner.
struct LabelPlace {
    const char* name;
    const char* caption;
    int left;
    int top;
};

inline constexpr LabelPlace kLabel1{"Label1", "Sound Reminder:", 480, 210};
inline constexpr TwipsRect kCmbSR{480, 540, 2445, 300};
// How many files a run converts at once: the label, and the box to its right on the same row.
inline constexpr LabelPlace kLabelFiles{"LabelFiles", "Files at once:", 480, 1050};
inline constexpr TwipsRect kSpnFiles{1830, 1005, 1095, 300};

// The numbering check box runs almost to the dialog's right edge, and its text is a little
// smaller than the other controls', so that the whole of it is seen.
inline constexpr TwipsRect kChkNumber{480, 1440, 2835, 300};
inline constexpr double kChkNumberPointSize = 7.5;
// Cutting in a pause: the check box as wide as the numbering one, and below it how far before a
// cut the pause is looked for, a box right of its label as the files-at-once row has it.
inline constexpr TwipsRect kChkPause{480, 1830, 2835, 300};
// Its text is a little longer than the numbering box's, so its letters are a little smaller
// again, and the whole of it is seen.
inline constexpr double kChkPausePointSize = 7.0;
inline constexpr LabelPlace kLabelWindow{"LabelWindow", "Look back (s):", 480, 2265};
inline constexpr TwipsRect kSpnWindow{1830, 2220, 1095, 300};
// What becomes of a file's pieces already in the output folder: the label, and the box below it
// as wide as the reminder box.
inline constexpr LabelPlace kLabelExisting{"LabelExisting", "Pieces already there:", 480, 2610};
inline constexpr TwipsRect kCmbExisting{480, 2880, 2445, 300};
inline constexpr TwipsRect kCommand1{480, 3300, 1065, 405};
inline constexpr TwipsRect kCommand2{1830, 3300, 1095, 405};

// The music-cutter group lies to the right of the client area, out of sight and out of the
// reach of the mouse and of Tab; it keeps its values.
inline constexpr LabelPlace kLabel2{"Label2", "Cutter Setting:", 4575, 810};
inline constexpr TwipsRect kChkMC{5970, 840, 225, 190};

inline constexpr int kTimeBoxHeight = 270;
inline constexpr int kHoursWidth = 285;
inline constexpr int kMinutesWidth = 465;
inline constexpr int kSecondsWidth = 645;
inline constexpr int kHoursLeft = 5310;
inline constexpr int kMinutesLeft = 6300;
inline constexpr int kSecondsLeft = 7350;
inline constexpr int kFromTop = 1215;
inline constexpr int kToTop = 1575;

inline constexpr LabelPlace kLabel3{"Label3", "From:", 4710, 1260};
inline constexpr TwipsRect kTxtFromH{kHoursLeft, kFromTop, kHoursWidth, kTimeBoxHeight};
inline constexpr TwipsRect kTxtFromM{kMinutesLeft, kFromTop, kMinutesWidth, kTimeBoxHeight};
inline constexpr TwipsRect kTxtFromS{kSecondsLeft, kFromTop, kSecondsWidth, kTimeBoxHeight};
inline constexpr LabelPlace kLabel4{"Label4", "Hour", 5700, 1230};
inline constexpr LabelPlace kLabel5{"Label5", "Min", 6840, 1230};
inline constexpr LabelPlace kLabel6{"Label6", "Sec", 8070, 1230};

inline constexpr LabelPlace kLabel7{"Label7", "Duration:", 4470, 1620};
inline constexpr TwipsRect kTxtToH{kHoursLeft, kToTop, kHoursWidth, kTimeBoxHeight};
inline constexpr TwipsRect kTxtToM{kMinutesLeft, kToTop, kMinutesWidth, kTimeBoxHeight};
inline constexpr TwipsRect kTxtToS{kSecondsLeft, kToTop, kSecondsWidth, kTimeBoxHeight};
inline constexpr LabelPlace kLabel8{"Label8", "Hour", 5700, 1620};
inline constexpr LabelPlace kLabel9{"Label9", "Min", 6840, 1620};
inline constexpr LabelPlace kLabel10{"Label10", "Sec", 8070, 1620};

} // namespace sonvark::app::optionsLayout
