/*
 * Builds the image buttons' hand pointer from the resource picture, with its hot spot at the
 * fingertip.
 */
#include "chrome/gui/HandCursor.h"

namespace sonvark::chrome {

QCursor HandCursor::make() {
    return fromPicture(QPixmap(QStringLiteral(":/hand_cursor.png")));
}

QCursor HandCursor::fromPicture(const QPixmap& picture) {
    // A picture that failed to load falls back to the system's pointing hand.
    if (picture.isNull()) {
        return QCursor(Qt::PointingHandCursor);
    }
    return QCursor(picture, kHotSpotX, kHotSpotY);
}

} // namespace sonvark::chrome
