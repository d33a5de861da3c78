/*
 * Forwards converter ending and end requests to the platform's process list, keyed by program
 * path.
 */
#include "engine/process/ProcessControl.h"

#include "platform/ProcessList.h"

namespace sonvark::engine {

void endConverters(const std::string& programPath) {
    platform::killProgram(programPath);
}

void askConvertersToEnd(const std::string& programPath) {
    platform::askProgramToEnd(programPath);
}

} // namespace sonvark::engine
