#pragma once

#include <QString>

#include <string>

namespace sonvark::app {

// A caption written the way the program's labels store it, where "&" marks a keyboard
// mnemonic and "&&" stands for one ampersand, as the label shows it on screen.
QString shownLabelText(const std::string& caption);

} // namespace sonvark::app
