#include "app/gui/ProgressBarWidget.h"

#include <QLinearGradient>
#include <QPainter>

namespace sonvark::app {

ProgressBarWidget::ProgressBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgPB"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ProgressBarWidget::paintEvent(QPaintEvent*) {
    if (width() <= 0) {
        return;
    }
    QPainter painter(this);
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0.0, QColor(0x9c, 0xd4, 0xff));
    band.setColorAt(0.5, QColor(0x2f, 0x8c, 0xe0));
    band.setColorAt(1.0, QColor(0x1a, 0x5f, 0xb4));
    painter.fillRect(rect(), band);
}

} // namespace sonvark::app
