#pragma once

#include "app/gui/SkinCaptions.h"

#include <QLabel>

namespace sonvark::app {

// A caption of the skin (SkinCaptions.h) as a label of its own: the text stands exactly where
// the artwork once painted it, in the same face, size and colour, so the window looks as it
// did; but it is drawn at the screen's own resolution, and a screen reader reads it as the
// label of its control (its buddy).
class SkinCaptionLabel : public QLabel {
    Q_OBJECT
public:
    SkinCaptionLabel(const layout::SkinCaption& caption, QWidget* parent);

    // The label's place in pixels of the skin: the text's box with a pixel to spare around it.
    QRect skinPlace() const { return skinPlace_; }

    // The face the artwork draws the captions of this style in, found on this system.
    static QFont captionFont(layout::CaptionStyle style);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Where the text starts and stands, relative to the label's top-left corner, in pixels of
    // the skin.
    QPointF textOrigin_;
    QRect skinPlace_;
};

} // namespace sonvark::app
