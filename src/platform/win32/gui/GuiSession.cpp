/*
 * Sets up COM as a single-threaded apartment and the list-view, standard and up-down control
 * classes when a session is made; ending the session releases COM.
 */
#include "platform/win32/gui/GuiSession.h"

#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

namespace sonvark::platform::win32 {

GuiSession::GuiSession() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    INITCOMMONCONTROLSEX controls{sizeof controls,
                                  ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS};
    InitCommonControlsEx(&controls);
}

GuiSession::~GuiSession() {
    CoUninitialize();
}

} // namespace sonvark::platform::win32
