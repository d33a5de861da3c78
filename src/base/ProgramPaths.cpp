#include "base/ProgramPaths.h"

#include "platform/InstanceLock.h"
#include "platform/ProgramFolder.h"
#include "platform/StagingFolder.h"

namespace sonvark {

ProgramPaths ProgramPaths::standard() {
    return {platform::programFolder(), platform::defaultStagingFolder(),
            platform::defaultInstanceLockPath(), platform::defaultOutputFolder(),
            platform::configFolder()};
}

ProgramPaths ProgramPaths::withOverrides(const Lookup& lookup) const {
    ProgramPaths result = *this;
    const auto replace = [&lookup](const char* name, std::string& path) {
        const char* value = lookup(name);
        if (value != nullptr && *value != '\0') {
            path = value;
        }
    };
    replace("SONVARK_PROGRAM_FOLDER", result.programFolder);
    replace("SONVARK_STAGING_FOLDER", result.stagingFolder);
    replace("SONVARK_LOCK_PATH", result.instanceLockPath);
    replace("SONVARK_OUTPUT_FOLDER", result.defaultOutputFolder);
    return result;
}

} // namespace sonvark
