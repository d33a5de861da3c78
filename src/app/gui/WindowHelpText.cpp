/*
 * Builds the two texts that the window program prints instead of opening, and picks between them
 * from the command line. asksForText reads the arguments after the program's name in order and
 * stops at the first one that names a text, so "sonvark --version --help" prints only the version.
 */
#include "app/gui/WindowHelpText.h"

#include "base/ProgramVersion.h"

#include <string_view>

namespace sonvark::app {

std::string windowHelpText() {
    // One literal made of adjacent strings, which the compiler joins; every line carries its own
    // "\n", and the last one too, so the caller prints it as it is.
    return "Usage: sonvark [OPTION]\n"
           "Opens the Sonvark window, a desktop audio converter and splitter. Gather audio\n"
           "and video files in a list (Add, Add Folder, or drop them from the file manager),\n"
           "pick an output format (MP3, WMA, OGG, WAV, FLAC, AC3, AAC, AMR, MPG, or the\n"
           "original audio kept without re-encoding), a bitrate, a sample rate, the\n"
           "channels, a piece length and an output folder, and press the start button.\n"
           "Every file is converted with FFmpeg and cut into numbered pieces of that length\n"
           "(Song00000.mp3, Song00001.mp3, ...). Input files are never changed. One copy of\n"
           "the window runs at a time; a second one ends at once.\n"
           "\n"
           "Options:\n"
           "  --help              show this text and end\n"
           "  --version           show the version and end\n"
           "\n"
           "The settings are kept in setup.ini, options.ini and piece.ini in\n"
           "$XDG_CONFIG_HOME/sonvark (by default ~/.config/sonvark). The Help button opens\n"
           "the user's manual, sonvark.html, installed with the program. To convert without\n"
           "a window, with the same settings, use sonvark-cli.\n";
}

std::string windowVersionText() {
    // The version's own text, with the program's name before it and a line end after it.
    return "sonvark " + kProgramVersion.text() + "\n";
}

bool asksForText(int argc, char** argv, std::string& text) {
    // Starts at 1 to pass over argv[0], the program's own path; with argc of 1 or less the loop
    // does not run and the answer is false.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            text = windowHelpText();
            return true;
        }
        if (argument == "--version") {
            text = windowVersionText();
            return true;
        }
    }
    // When nothing asks for a text, text is left as it was.
    return false;
}

} // namespace sonvark::app
