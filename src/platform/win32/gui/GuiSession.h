#pragma once

namespace sonvark::platform::win32 {

// The system's services a window program needs for its life: COM in this thread and the common
// controls, set up as it is made and released as it ends.
class GuiSession {
public:
    GuiSession();
    ~GuiSession();
    GuiSession(const GuiSession&) = delete;
    GuiSession& operator=(const GuiSession&) = delete;
};

} // namespace sonvark::platform::win32
