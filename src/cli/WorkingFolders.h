#pragma once

#include "platform/ProcessList.h"

#include <string>

namespace sonvark::cli {

// The working folders of the command-line tool: each run works in a folder of its own, named by
// a stem (<temporary folder>/sonvark-<user id>-cli-) and its process id, and starts the
// converter through a link in it named after the process id as well.
struct WorkingFolders {
    std::string stem;

    std::string folderOf(pid_t pid) const;
    static std::string converterLinkName(pid_t pid);

    // Removes the folders that runs of the tool left behind when they were ended before they
    // could clean up (killed outright, or the machine went down), after ending the converters
    // still running through their links. A folder is left behind when no live sonvark-cli of
    // this user has the process id in its name; one with this process's own id is left from
    // an earlier process that had the same id, since this one has not used it yet. Only
    // private folders of the user are removed, as the tool makes them.
    void removeLeftBehind() const;
};

// Ends the converters started through the path and waits, for a few seconds at most, until
// they are gone, so that nothing writes into a folder that is about to be removed.
void endConvertersAndWait(const std::string& programPath);

} // namespace sonvark::cli
