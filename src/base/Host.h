#pragma once

#include "base/Desktop.h"
#include "base/Dialogs.h"
#include "base/UserMessages.h"

namespace sonvark {

// The narrow interface through which the core reaches the user interface: messages, dialogs and
// desktop services. The Qt front end implements it once, the command-line front end once more,
// and tests with a stub. Nothing in the core talks to a window in any other way; a part of the
// core that needs only one of the three takes only that one.
class Host : public UserMessages, public Dialogs, public Desktop {};

} // namespace sonvark
