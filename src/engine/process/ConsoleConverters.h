#pragma once

#include "engine/process/ConverterProcess.h"
#include "engine/process/WatchedConverter.h"
#include "platform/CodePage.h"

#include <memory>
#include <string>

namespace sonvark::engine {

// The run's converters as real processes: each command is a console runner of its own, and
// they are all ended through the system's list of processes started through the program path,
// so that another program that merely has the same name is never touched.
class ConsoleConverters final : public ConverterProcesses {
public:
    ConsoleConverters(const platform::CodePage& codePage, std::string programPath);

    const std::string& programPath() const override { return watched_.programPath; }
    std::unique_ptr<ConverterProcess> make(bool waitsForStrays) override;
    void askAllToEnd() override;
    void endAll() override;
    bool anyRunning() const override;

private:
    const platform::CodePage& codePage_;
    // The runners keep a reference to what they watch, so both values live here.
    WatchedConverter watched_;
    WatchedConverter ownOnly_;
};

} // namespace sonvark::engine
