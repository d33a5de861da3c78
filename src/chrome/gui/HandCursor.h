#pragma once

#include <QCursor>
#include <QPixmap>

namespace sonvark::chrome {

// The hand-shaped pointer of the image buttons: hand_cursor.png with its hot spot at the
// fingertip, column 6 of row 0. The system's pointing hand stands in when the picture is missing.
class HandCursor {
public:
    static constexpr int kHotSpotX = 6;
    static constexpr int kHotSpotY = 0;

    // The pointer from the program's resources.
    static QCursor make();
    // The pointer from a given picture; the pointing hand when the picture is null.
    static QCursor fromPicture(const QPixmap& picture);
};

} // namespace sonvark::chrome
