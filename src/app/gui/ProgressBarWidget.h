#pragma once

#include <QWidget>

namespace sonvark::app {

// imgPB: the progress bar, a band stretched to the widget's width inside the frame that the
// background picture draws. Its length is the widget's width; a width of 0 hides it.
class ProgressBarWidget : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBarWidget(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sonvark::app
