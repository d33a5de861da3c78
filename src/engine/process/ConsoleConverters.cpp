/*
 * Hands out console runners that each share one of two watched records, and asks or forces every
 * converter started through the program path to end.
 */
#include "engine/process/ConsoleConverters.h"

#include "engine/process/ConsoleRunner.h"
#include "engine/process/ProcessControl.h"
#include "platform/ProcessList.h"

namespace sonvark::engine {

ConsoleConverters::ConsoleConverters(const platform::CodePage& codePage, std::string programPath)
    : codePage_(codePage), watched_{std::move(programPath)} {}

std::unique_ptr<ConverterProcess> ConsoleConverters::make(bool waitsForStrays) {
    // Waiting for strays gets the record holding the program path; otherwise the
    // default-constructed record.
    return std::make_unique<ConsoleRunner>(codePage_, waitsForStrays ? watched_ : ownOnly_);
}

void ConsoleConverters::askAllToEnd() {
    askConvertersToEnd(watched_.programPath);
}

void ConsoleConverters::endAll() {
    endConverters(watched_.programPath);
}

bool ConsoleConverters::anyRunning() const {
    return platform::isProgramRunning(watched_.programPath);
}

} // namespace sonvark::engine
