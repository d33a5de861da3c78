#pragma once

#include "engine/run/FileEndings.h"
#include "engine/run/FileSlots.h"
#include "filelist/FileList.h"

#include <string>

namespace sonvark::engine {

// The files of the list that wait for the run: no conversion of the run has taken them up, and
// they have not failed or been skipped in this run. Files added to the list during the run wait
// too.
class WaitingFiles {
public:
    WaitingFiles(const filelist::FileList& files, const FileEndings& endings,
                 const FileSlots& slots)
        : files_(files), endings_(endings), slots_(slots) {}

    // The index of the first waiting file of the list; -1 when there is none. With one file at
    // a time it is the first file after those that failed.
    int first() const;

    // How many files of the list wait.
    int count() const;

private:
    bool waits(const std::string& path) const;

    const filelist::FileList& files_;
    const FileEndings& endings_;
    const FileSlots& slots_;
};

} // namespace sonvark::engine
