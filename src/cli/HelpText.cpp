/*
 * Builds the two fixed texts the command line prints for --help and --version. Neither reads the
 * run's real settings, so the options, defaults and exit statuses the help text describes stay
 * correct only while the code that parses and runs them keeps to it. The only variable parts are
 * the settings file's path, spliced into the help text, and the program's version.
 */
#include "cli/HelpText.h"

#include "base/ProgramVersion.h"

namespace sonvark::cli {

// The path is inserted as given, with no quoting or escaping, on a line of its own after two
// spaces of indent.
std::string helpText(const std::string& setupFile) {
    // The adjacent literals before `setupFile` join into one literal at compile time, so the first
    // `+` is a `const char*` plus a `std::string`, which yields a `std::string`; each later `+`
    // appends to that string. Every line ends with "\n", the last one too, so the caller prints
    // the result without adding a line end.
    return "Usage: sonvark-cli [OPTION]... FILE|FOLDER...\n"
           "Converts audio and video files with FFmpeg and cuts each of them into numbered\n"
           "pieces (Song00000.mp3, Song00001.mp3, ...) in the output folder, one file after\n"
           "another, exactly as the Sonvark window does. A FOLDER is searched with all its\n"
           "subfolders (links to folders inside it are not followed) and every regular file\n"
           "in it is converted. Named pipes and devices are not read, and they and folders\n"
           "that cannot be read are named on the error output; the exit status is then 1.\n"
           "Input files are never changed. A rest of less than one second after the last\n"
           "full piece joins that piece rather than becoming a piece of its own.\n"
           "\n"
           "Options:\n"
           "  --format FORMAT     mp3, wma, ogg, wav, flac, ac3, aac, amr or mpg\n"
           "  --bitrate KBITS     32, 48, 56, 64, 80, 96, 112, 128, 192, 224, 256 or 320\n"
           "                      (used by mp3, aac and mpg)\n"
           "  --rate HZ           48000, 44100, 32000, 24000, 22050, 16000, 12000 or 8000\n"
           "                      (used by mp3 and mpg)\n"
           "  --channels CH       mono or stereo (used by mp3 and mpg)\n"
           "  --split LENGTH      piece length: a number with the unit s, m or h, like 30s,\n"
           "                      5m, 1.5m or 1h; without a unit it counts in seconds. It is\n"
           "                      rounded to a whole number before the unit applies (halves\n"
           "                      to the even neighbour) and must come to 1 second or more.\n"
           "  --output DIR        output folder; made when missing (one level)\n"
           "  --no-numbering      keep the source's tags in the pieces unchanged; without\n"
           "                      it, mp3, wma, ogg and flac pieces get the track n/N and the\n"
           "                      title \"Title (n/N)\" (the file's base name when the source\n"
           "                      has no title)\n"
           "  --help              show this text and end\n"
           "  --version           show the version and end\n"
           "  --                  the arguments that follow are files, even if they start\n"
           "                      with \"-\"\n"
           "Options may also be written --name=value.\n"
           "\n"
           "Settings not given take the values stored by the Sonvark window in\n"
           "  " +
           setupFile +
           "\n"
           "(format, bitrate, sample rate, channels, output folder), and otherwise the\n"
           "defaults: mp3, 128, 44100, stereo, 30s, and the folder \"output\" in your home\n"
           "folder. The file is only read, never written.\n"
           "\n"
           "On a terminal each file shows a progress bar; otherwise one line per file is\n"
           "printed when it is done. At the end a summary lists the files converted, those\n"
           "that failed with FFmpeg's last error line, the pieces written and the output\n"
           "folder. Messages go to the error stream.\n"
           "\n"
           "Exit status:\n"
           "  0  every file was converted\n"
           "  1  some file failed, was not found, or the run could not go on\n"
           "  2  usage error: unknown option, value not allowed, no files given, or a piece\n"
           "     length that is not a whole number of seconds, at least 1\n"
           "Ended by a signal (INT, TERM, HUP, QUIT) or by the reader of its output going\n"
           "away (PIPE), it first ends FFmpeg and removes its working folder, then ends with\n"
           "that signal's status; pieces already written stay.\n"
           "\n"
           "Example:\n"
           "  sonvark-cli --format ogg --split 5m --output ~/pieces talk.mp3 ~/Music/Live\n";
}

std::string versionText() {
    // The version follows the program name after one space, and the text ends with a line end like
    // the help text.
    return "sonvark-cli " + kProgramVersion.text() + "\n";
}

} // namespace sonvark::cli
