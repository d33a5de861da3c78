/*
 * Translates the host interface's plain values into Qt types and back: message icons,
 * semicolon-separated file patterns, 0x00BBGGRR colour numbers and the system's numbered colours.
 * Each function stands alone and shares no state.
 */
#include "app/gui/HostConversions.h"

namespace sonvark::app {

QMessageBox::Icon messageBoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    // None leaves the switch and gives NoIcon, as does any value not listed.
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QStringList nameFilters(const std::vector<std::pair<std::string, std::string>>& filters) {
    QStringList result;
    for (const auto& [description, pattern] : filters) {
        QStringList patterns;
        // Pieces left empty by doubled or trailing semicolons are dropped, so "Audio" with "*.mp3;
        // *.wav;" gives "Audio (*.mp3 *.wav)".
        for (const QString& one : QString::fromStdString(pattern).split(u';')) {
            const QString trimmed = one.trimmed();
            if (!trimmed.isEmpty()) {
                patterns << trimmed;
            }
        }
        result << QStringLiteral("%1 (%2)").arg(QString::fromStdString(description),
                                                patterns.join(u' '));
    }
    return result;
}

// For example, 0x00336699 gives red 0x99, green 0x66 and blue 0x33; the high byte is ignored.
QColor colorFromSystemValue(std::uint32_t value) {
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// Alpha is not kept, so a round trip keeps only the three colour bytes.
std::uint32_t systemValueFromColor(const QColor& color) {
    return static_cast<std::uint32_t>(color.red()) |
           (static_cast<std::uint32_t>(color.green()) << 8) |
           (static_cast<std::uint32_t>(color.blue()) << 16);
}

QColor paletteColorForSystemIndex(const QPalette& palette, int index) {
    switch (index) {
    case 5: // window background
        return palette.color(QPalette::Base);
    case 8: // window text
        return palette.color(QPalette::Text);
    case 13: // highlight
        return palette.color(QPalette::Highlight);
    case 14: // highlighted text
        return palette.color(QPalette::HighlightedText);
    case 16: // button shadow
        return palette.color(QPalette::Dark);
    case 18: // button text
        return palette.color(QPalette::ButtonText);
    case 20: // button highlight
        return palette.color(QPalette::Light);
    // Any unlisted index, including 15 and negative numbers, gives the button face.
    default:
        return palette.color(QPalette::Button);
    }
}

} // namespace sonvark::app
