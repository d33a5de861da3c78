#pragma once

#include <QString>
#include <QWidget>

namespace sonvark::app {

// The progress bar (object name "imgPB"), a band stretched to the widget's width inside the frame
// that the background picture draws. Its length is the widget's width; a width of 0 hides it.
//
// A screen reader sees a progress bar over the whole frame: its value is the share done (0 to
// 100) and the caption under it, its description the time left while one is known.
class ProgressBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBarWidget(QWidget* parent = nullptr);

    // The frame's width in pixels, which the band fills at 100.
    void setFrameWidth(int pixels) { frameWidth_ = pixels; }
    int frameWidth() const { return frameWidth_; }

    // What the bar stands for now: the percentage done, the caption shown under the bar, and
    // the time left ("2:10 left"), empty while none is known.
    void setReading(int percent, const QString& caption, const QString& timeLeft);
    int percent() const { return percent_; }
    const QString& caption() const { return caption_; }
    const QString& timeLeft() const { return timeLeft_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int frameWidth_ = 0;
    int percent_ = 0;
    QString caption_;
    QString timeLeft_;
};

} // namespace sonvark::app
