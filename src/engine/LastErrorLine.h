#pragma once

#include <string>
#include <string_view>

namespace sonvark::engine {

// The converter's last word on a failure: the last non-empty line of its console text that is
// not a progress line ("size=... time=... bitrate=..."), without blanks around it. Empty when
// the converter printed nothing else.
std::string lastErrorLine(std::string_view consoleText);

} // namespace sonvark::engine
