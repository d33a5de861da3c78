/*
 * Draws the progress band and gives it a screen-reader face. setReading stores the percentage,
 * caption and time left, and raises accessibility events only for the parts that changed. The
 * first bar that is built installs, once per process, a factory that gives each ProgressBarWidget
 * a ProgressBarAccessible. That interface reads the stored values back: 0 to 100 as its value, the
 * caption as its text, and the time left, or failing that the widget's description. The band's
 * length is set from outside through the widget's width, and paintEvent fills whatever width it
 * has.
 */
#include "app/gui/ProgressBarWidget.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QAccessibleWidget>
#include <QLinearGradient>
#include <QPainter>

namespace sonvark::app {

namespace {

// The bar as a screen reader reads it: "Progress, 45 %, progress bar", the caption as its text
// value and the time left as its description. Its place is the whole frame, whatever the band's
// length.
class ProgressBarAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressBarAccessible(ProgressBarWidget* bar)
        : QAccessibleWidget(bar, QAccessible::ProgressBar) {}

    // Handing out the value interface is what lets a reader announce the percentage; other
    // interface types go to the base class.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Value:
            return bar()->caption();
        case QAccessible::Description: {
            // During a run the time left is what matters; after it, how the run ended.
            const QString timeLeft = bar()->timeLeft();
            // For example, "2:10 left" is read during a run, while an empty time left falls back
            // to the description set on the widget.
            return timeLeft.isEmpty() ? bar()->accessibleDescription() : timeLeft;
        }
        default:
            return QAccessibleWidget::text(t);
        }
    }

    // The interface keeps the widget's top-left corner but takes the frame's width. With a frame
    // of 300 pixels and a band 135 pixels wide at 45, the reported rectangle is still 300 wide.
    QRect rect() const override {
        const QRect band = QAccessibleWidget::rect();
        return {band.topLeft(), QSize(bar()->frameWidth(), bar()->height())};
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The band may be empty, the bar is still there.
        state.invisible = !bar()->isVisible();
        // Readers cannot change the value, and setCurrentValue below ignores any value written.
        state.readOnly = true;
        return state;
    }

    QVariant currentValue() const override { return bar()->percent(); }
    void setCurrentValue(const QVariant&) override {}
    QVariant maximumValue() const override { return 100; }
    QVariant minimumValue() const override { return 0; }
    QVariant minimumStepSize() const override { return 1; }

private:
    ProgressBarWidget* bar() const { return static_cast<ProgressBarWidget*>(widget()); }
};

QAccessibleInterface* progressBarFactory(const QString& className, QObject* object) {
    // A name match is checked before the cast. Returning null for any other class leaves that
    // object to Qt's other factories.
    if (className == QLatin1String(ProgressBarWidget::staticMetaObject.className())) {
        if (auto* bar = qobject_cast<ProgressBarWidget*>(object)) {
            return new ProgressBarAccessible(bar);
        }
    }
    return nullptr;
}

} // namespace

ProgressBarWidget::ProgressBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("imgPB"));
    // Clicks pass through the band to whatever lies beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The local static makes the factory install happen only once, however many bars are built.
    static const bool accessible = [] {
        QAccessible::installFactory(&progressBarFactory);
        return true;
    }();
    (void)accessible;
}

void ProgressBarWidget::setReading(int percent, const QString& caption, const QString& timeLeft) {
    // Both flags are taken before the fields are overwritten, since they compare old with new.
    const bool valueChanged = percent != percent_;
    const bool textChanged = caption != caption_ || timeLeft != timeLeft_;
    percent_ = percent;
    caption_ = caption;
    timeLeft_ = timeLeft;
    // If the same reading is repeated, for example 45 with the same caption and time, no event is
    // sent, so readers are not flooded.
    if (valueChanged) {
        QAccessibleValueChangeEvent event(this, percent_);
        QAccessible::updateAccessibility(&event);
    }
    if (textChanged) {
        QAccessibleEvent event(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void ProgressBarWidget::paintEvent(QPaintEvent*) {
    // A zero-width band paints nothing.
    if (width() <= 0) {
        return;
    }
    QPainter painter(this);
    // The gradient runs top to bottom, light to dark, so it looks the same at any band length.
    QLinearGradient band(0, 0, 0, height());
    band.setColorAt(0.0, QColor(0x9c, 0xd4, 0xff));
    band.setColorAt(0.5, QColor(0x2f, 0x8c, 0xe0));
    band.setColorAt(1.0, QColor(0x1a, 0x5f, 0xb4));
    painter.fillRect(rect(), band);
}

} // namespace sonvark::app
