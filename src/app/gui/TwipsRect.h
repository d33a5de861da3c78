#pragma once

// A place in a window's design, in twips (15 twips to a pixel at 96 dots per inch). It is a
// plain struct, free of the toolkit, so that the artwork generator reads the very places the
// windows are built from.
namespace sonvark::app::layout {

struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

} // namespace sonvark::app::layout
