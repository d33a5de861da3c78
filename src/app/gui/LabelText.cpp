#include "app/gui/LabelText.h"

namespace sonvark::app {

QString shownLabelText(const std::string& caption) {
    const QString text = QString::fromStdString(caption);
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'&') {
            if (i + 1 < text.size() && text.at(i + 1) == u'&') {
                shown += u'&';
                ++i;
            }
            // A single "&" only marks the next letter as the mnemonic; it is not shown.
            continue;
        }
        shown += text.at(i);
    }
    return shown;
}

} // namespace sonvark::app
