#pragma once

#include "platform/CodePage.h"

#include <memory>
#include <string>

namespace sonvark {

// The file beside the converter that says it reads its command line as wide text and opens
// files by their wide names: "<converter>.wide-command-line" (data/conv.wide-command-line). The
// Windows build writes it beside the FFmpeg it ships, whose every Windows build since 2012 does
// both; a converter put there by hand gets the 8-bit command line unless its marker is there too.
std::string wideCommandLineMarker(const std::string& converterPath);

// The code page through which names reach the converter: the system's where it keeps every
// path (Linux), the wide converter's where the marker stands beside the converter, so that a
// name keeps letters the ANSI code page lacks, and otherwise the system's 8-bit code page, whose
// lost letters the staging of paths makes up for.
std::unique_ptr<platform::CodePage>
converterCodePage(const std::string& converterPath,
                  std::unique_ptr<platform::CodePage> system = platform::makeSystemCodePage());

} // namespace sonvark
