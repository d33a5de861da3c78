#pragma once

#include "base/UserMessages.h"

#include <QColor>
#include <QMessageBox>
#include <QPalette>
#include <QStringList>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The small translations between the host interface's plain values and Qt's types.
namespace sonvark::app {

QMessageBox::Icon messageBoxIcon(MessageIcon icon);

// Description and pattern pairs as Qt name filters, "Description (*.a *.b)". Patterns are
// given the Windows way, separated by semicolons.
QStringList nameFilters(const std::vector<std::pair<std::string, std::string>>& filters);

// Colours as the system stores them: red in the low byte, 0x00BBGGRR.
QColor colorFromSystemValue(std::uint32_t value);
std::uint32_t systemValueFromColor(const QColor& color);

// The palette colour that stands for one of the system's numbered colours; 15 is the face of
// buttons. Numbers without a counterpart give the button face as well.
QColor paletteColorForSystemIndex(const QPalette& palette, int index);

} // namespace sonvark::app
