#pragma once

#include <string>

namespace sonvark {

enum class MessageIcon { None, Error, Exclamation, Information };

// Messages for the user: a modal box in the window, a line on standard error on the command
// line. The core asks for a message through this alone, so that it never knows which it is.
class UserMessages {
public:
    virtual ~UserMessages() = default;

    // A modal message box with an OK button.
    virtual void showMessage(const std::string& text, const std::string& title,
                             MessageIcon icon) = 0;
};

} // namespace sonvark
