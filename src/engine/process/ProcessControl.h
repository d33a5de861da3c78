#pragma once

#include <string>

namespace sonvark::engine {

// Ends every process of the current user that was started through the converter's program
// path; the conversion run calls it before it starts a probe, so that a stale converter of an
// earlier run does not hold up the next command. Another program that merely has the same
// name is never touched. Nothing is reported and nothing is waited for.
void endConverters(const std::string& programPath);

// Asks every process of the current user started through the converter's program path to end,
// as a stop does first: FFmpeg then closes its output. Nothing is waited for; a converter that
// does not end is left to endConverters.
void askConvertersToEnd(const std::string& programPath);

} // namespace sonvark::engine
