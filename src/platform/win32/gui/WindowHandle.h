#pragma once

namespace sonvark::platform::win32 {

// A window of the system as the layers above hold it: an opaque handle they pass back to the
// platform's functions (an owner for a dialog, say) but never look into.
struct WindowHandleTag;
using WindowHandle = WindowHandleTag*;

} // namespace sonvark::platform::win32
