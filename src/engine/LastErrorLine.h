#pragma once

#include <string>
#include <string_view>

namespace sonvark::engine {

// The converter's last word on a failure: the last non-empty line of its console text that is
// neither a progress line ("size=... time=... bitrate=...") nor one of FFmpeg's generic closing
// lines ("Conversion failed!", a step name ending in "--"), without blanks around it. When only
// generic lines are there, the last of them; empty when the converter printed nothing else.
std::string lastErrorLine(std::string_view consoleText);

} // namespace sonvark::engine
