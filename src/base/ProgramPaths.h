#pragma once

#include <functional>
#include <string>

namespace sonvark {

// Where the program's own files are: the reminder sound and the manual (the data folder), and
// the converter it starts by a path of its own. Two layouts are known:
//   - the program folder, as the build folder and a portable Windows folder have it: the
//     executable, sound.wav and sonvark.html side by side, and the converter as data/conv;
//   - an installed prefix: the executable in bin/, the converter link in libexec/sonvark/conv
//     and the data in share/sonvark/ (the folders relative to bin/ are the build's choice).
struct ProgramFiles {
    std::string dataFolder;    // holds sound.wav and sonvark.html
    std::string converterPath; // the private converter: a link, never the system's FFmpeg

    // The layout that the executable's folder is part of. The program-folder layout wins when
    // the folder holds a data folder or the sound, so that a build folder or a portable folder
    // inside an installed tree still uses its own files; the installed layout is taken when
    // its data or converter folder is there; otherwise the program folder is assumed, so that
    // a missing converter is reported under the name it has always had.
    using FolderTest = std::function<bool(const std::string& path)>;
    static ProgramFiles find(const std::string& executableFolder, const FolderTest& exists);
    static ProgramFiles find(const std::string& executableFolder, const FolderTest& exists,
                             const std::string& relativeConverterFolder,
                             const std::string& relativeDataFolder);

    // The program-folder layout of that folder.
    static ProgramFiles inProgramFolder(const std::string& folder);
};

// "folder/relative" with "." and ".." steps taken, in '/' form: "/usr/bin" and
// "../share/sonvark" give "/usr/share/sonvark". A ".." never climbs above the root.
std::string joinRelative(const std::string& folder, const std::string& relative);

// The folders and files the program works with. Tests give every window a set of their own,
// so that nothing of a real user's settings, staging folder or running copy is touched.
struct ProgramPaths {
    std::string programFolder;       // the executable's folder: settings of older versions
    std::string stagingFolder;       // Sonvark's own working folder, emptied at start-up
    std::string instanceLockPath;    // held by the one running copy
    std::string defaultOutputFolder; // the output folder when none has been chosen
    // setup.ini, options.ini and piece.ini are written here; the program folder's copies are
    // only read, when this folder lacks them. Tests point it elsewhere through XDG_CONFIG_HOME.
    std::string configFolder;
    // The sound, the manual and the converter. Left empty, the program folder's layout is
    // meant (see the accessors below).
    std::string dataFolder = {};
    std::string converterPath = {};

    // The paths of this user on this machine.
    static ProgramPaths standard();

    // Each path can be replaced through an environment variable: SONVARK_PROGRAM_FOLDER,
    // SONVARK_STAGING_FOLDER, SONVARK_LOCK_PATH and SONVARK_OUTPUT_FOLDER. The program's own
    // tests start the real program this way; an empty variable counts as unset. A replaced
    // program folder brings its own sound, manual and converter.
    using Lookup = std::function<const char*(const char* name)>;
    ProgramPaths withOverrides(const Lookup& lookup) const;

    std::string soundFile() const;
    std::string manualFile() const;
    std::string converter() const;
};

} // namespace sonvark
