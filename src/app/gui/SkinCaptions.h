#pragma once

#include "app/gui/MainWindowLayout.h"

#include <array>

// The captions of the main window's settings and panels. They were once painted into the
// background picture; now the window draws them as labels in the skin's font and colours, so that
// they stay sharp at any scale and a screen reader reads them. The artwork generator reads the
// same table to keep the skin's free space under them, so a caption moves only here.
namespace sonvark::app::layout {

// The skin's two kinds of caption: the file list's heading, and the captions of the settings and
// of the progress bar.
enum class CaptionStyle { Heading, Setting };

inline constexpr unsigned kHeadingColour = 0x1c2634;
inline constexpr unsigned kCaptionColour = 0x2c384a;
// The captions' size in pixels of the skin (96 dots per inch): a bold face for the heading, the
// semi-condensed face for the others.
inline constexpr int kHeadingPixels = 12;
inline constexpr int kCaptionPixels = 11;

// A caption's text starts at `left` and stands on `baseline`, in pixels of the skin; it is the
// label of the control with the object name `control`.
struct SkinCaption {
    const char* text;
    double left;
    double baseline;
    CaptionStyle style;
    const char* control;
};

constexpr double skinPixels(int twips) {
    return twips / 15.0;
}

// A length in twips rounded to whole pixels of the skin, as the artwork rounds the bar's frame.
constexpr int wholeSkinPixels(int twips) {
    return (twips * 2 + 15) / 30;
}

// The progress caption stands on the middle row of the bar's frame, five pixels down.
inline constexpr double kProgressBaseline =
    wholeSkinPixels(kImgPB.top) + (wholeSkinPixels(kImgPB.height) - 1) / 2 + 5;

inline constexpr std::array<SkinCaption, 8> kSkinCaptions = {{
    {"Files to convert", skinPixels(kLV.left), skinPixels(kLV.top) - 8, CaptionStyle::Heading,
     "LV"},
    {"Progress", skinPixels(kLV.left), kProgressBaseline, CaptionStyle::Setting, "imgPB"},
    {"Split every", skinPixels(kCmbOF.left),
     skinPixels(kTxtSplit.top) + skinPixels(kTxtSplit.height) / 2 + 4, CaptionStyle::Setting,
     "txtSplit"},
    {"Output Format", skinPixels(kCmbOF.left), skinPixels(kCmbOF.top) - 6, CaptionStyle::Setting,
     "cmbOF"},
    {"Bitrate (kbps)", skinPixels(kCmbOF.left), skinPixels(kCmbBR.top) - 6, CaptionStyle::Setting,
     "cmbBR"},
    {"Sample Rate (Hz)", skinPixels(kCmbR.left), skinPixels(kCmbBR.top) - 6, CaptionStyle::Setting,
     "cmbR"},
    {"Channels", skinPixels(kCmbOF.left), skinPixels(kCmbChannel.top) - 6, CaptionStyle::Setting,
     "cmbChannel"},
    {"Output Folder", skinPixels(kCmbOF.left), skinPixels(kTxtPath.top) - 8, CaptionStyle::Setting,
     "txtPath"},
}};

} // namespace sonvark::app::layout
