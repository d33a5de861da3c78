#pragma once

#include <string>
#include <string_view>

namespace sonvark::engine {

// The converter's last word on a failure: the last non-empty line of its console text that is
// neither a progress or statistics line ("size=... time=... bitrate=...", "video:0kB audio:...")
// nor one of FFmpeg's generic closing lines ("Conversion failed!", a step name ending in "--",
// "Last message repeated 3 times"), without blanks around it. When only generic lines are there,
// the last of them; empty when the converter printed nothing else. A line that names a system
// error which causes all that follows (a full disk, a read-only or unwritable folder) is the
// reason whatever comes after it.
std::string lastErrorLine(std::string_view consoleText);

// Whether a failure's reason says that the place the pieces go can take nothing more: its disk
// is full, the user's quota is spent, or its file system has become read-only. Every further
// file into that folder would fail the same way.
bool outputCannotTakeMore(std::string_view reason);

} // namespace sonvark::engine
