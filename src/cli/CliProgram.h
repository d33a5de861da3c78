#pragma once

#include "cli/ConsoleRunView.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace sonvark::cli {

// Where the command-line program runs: its folders and its console.
struct CliEnvironment {
    std::string programFolder;       // holds data/conv, and settings of older versions
    std::string configFolder;        // the settings the window saved: setup.ini, options.ini
    std::string defaultOutputFolder; // used when neither the options nor setup.ini name one
    std::string stagingStem;         // this run's own working folder is the stem and its pid
    std::ostream& out;               // progress and summary
    std::ostream& err;               // messages and usage errors
    ProgressStyle style = ProgressStyle::OneLinePerFile;
    int columns = 80;
    // The converter the program's own link points at; empty: data/conv in the program folder.
    std::string converterPath = {};
    // Where "--files-from -" reads; without one, such a list is empty.
    std::istream* in = nullptr;
    // Whether the converter is the program's own FFmpeg, whose library then reads durations in
    // process; a test's converter that prints scripted durations is only asked by its probe.
    bool converterIsOwn = false;
};

// The whole program after start-up: reads the arguments, fills the file list, runs the same
// conversion as the window and prints the summary. Returns the exit status. When asked to end
// (see Termination) it ends the converter, removes its working folder and ends the process.
int runCli(const std::vector<std::string>& arguments, const CliEnvironment& environment);

} // namespace sonvark::cli
