#pragma once

#include <string>
#include <vector>

namespace sonvark::platform {

// The one command line that a Windows program's C runtime (and CommandLineToArgvW) splits back
// into exactly these arguments: each argument that is empty or holds a blank or a quote is put
// in quotes, the backslashes in front of a quote are doubled and the quote escaped. Windows
// hands a child one line, not a vector, so every argument list goes through here; the text is
// also what the front ends show as the converter's command.
std::string windowsCommandLine(const std::vector<std::string>& arguments);

} // namespace sonvark::platform
