#pragma once

#include "platform/CodePage.h"

#include <functional>
#include <set>
#include <string>

namespace sonvark::filelist {

// The current local date and time as "YYYYMMDD-HHMMSS".
std::string currentDateTimeName();

// Makes every queued path one that the converter's command line can carry and the converter can
// open. Where the code page keeps every path (Linux), every path is queued as it is. Elsewhere a
// path that the code page carries whole (for an 8-bit command line: its 8-bit form is the path
// itself; for a converter that reads its command line wide: any Unicode path short enough for
// it) and that names the file is queued as it is; any other file is copied into the staging
// folder under a name of the code page's characters only, and the copy is queued.
//
// One instance lives as long as the program: it remembers the stage names it has handed out,
// so that two different files never share a staged copy.
class PathStaging {
public:
    using Clock = std::function<std::string()>;

    // `stagingFolder` is Sonvark's own staging folder; it is made when a copy needs it, and a
    // folder that is not safely Sonvark's (a link, someone else's) receives no copies.
    PathStaging(std::string stagingFolder, const platform::CodePage& codePage,
                Clock clock = currentDateTimeName);

    // The entry to queue for the path, making the staged copy when one is needed. The staged
    // path is returned also when the copy failed (a folder, a missing file, a full disk): the
    // entry's conversion then fails and says so, as every failed file does.
    std::string queuePath(const std::string& path);

    // The cleaned base name of the path's 8-bit form, at most 200 characters, or the date and
    // time when nothing usable is left. Not yet made unique.
    std::string stageName(const std::string& path) const;

    const std::string& stagingFolder() const { return stagingFolder_; }
    const platform::CodePage& codePage() const { return codePage_; }

private:
    std::string uniqueStagedPath(const std::string& name);

    std::string stagingFolder_;
    const platform::CodePage& codePage_;
    Clock clock_;
    std::set<std::string> handedOut_;
};

} // namespace sonvark::filelist
