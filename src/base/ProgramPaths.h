#pragma once

#include <functional>
#include <string>

namespace sonvark {

// The folders and files the program works with. Tests give every window a set of their own,
// so that nothing of a real user's settings, staging folder or running copy is touched.
struct ProgramPaths {
    std::string programFolder;       // sound.wav, data/conv, settings of older versions
    std::string stagingFolder;       // Sonvark's own working folder, emptied at start-up
    std::string instanceLockPath;    // held by the one running copy
    std::string defaultOutputFolder; // the output folder when none has been chosen
    // setup.ini, options.ini and piece.ini are written here; the program folder's copies are
    // only read, when this folder lacks them. Tests point it elsewhere through XDG_CONFIG_HOME.
    std::string configFolder;

    // The paths of this user on this machine.
    static ProgramPaths standard();

    // Each path can be replaced through an environment variable: SONVARK_PROGRAM_FOLDER,
    // SONVARK_STAGING_FOLDER, SONVARK_LOCK_PATH and SONVARK_OUTPUT_FOLDER. The program's own
    // tests start the real program this way; an empty variable counts as unset.
    using Lookup = std::function<const char*(const char* name)>;
    ProgramPaths withOverrides(const Lookup& lookup) const;
};

} // namespace sonvark
