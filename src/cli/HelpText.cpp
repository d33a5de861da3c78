#include "cli/HelpText.h"

#include "base/ProgramVersion.h"

namespace sonvark::cli {

std::string helpText(const std::string& setupFile) {
    return "Usage: sonvark-cli [OPTION]... FILE|FOLDER...\n"
           "Converts audio and video files with FFmpeg and cuts each of them into numbered\n"
           "pieces (Song00000.mp3, Song00001.mp3, ...) in the output folder, as the Sonvark\n"
           "window does, several files at once (see --jobs). A FOLDER is searched with all\n"
           "its subfolders (links to folders inside it are not followed) and every regular\n"
           "file in it whose extension is one of the open dialog's (mp3, wav, wma, flac, aac,\n"
           "ac3, ogg, mp4, avi, mpg, wmv, flv, mov, vob, rm, 3gp) is converted; how many\n"
           "others were skipped is printed. Named pipes and devices are not read, and they\n"
           "and folders that cannot be read are named in the summary; the exit status is\n"
           "then 1.\n"
           "Input files are never changed.\n"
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
           "  --jobs N            convert N files at once (default: the number of processor\n"
           "                      cores; at most the cores and 8); --jobs 1 converts one\n"
           "                      file after another\n"
           "  --help              show this text and end\n"
           "  --version           show the version and end\n"
           "  --                  the arguments that follow are files, even if they start\n"
           "                      with \"-\"\n"
           "Options may also be written --name=value, and the short forms -f, -b, -r, -c,\n"
           "-s, -o and -j take their value as the next argument or joined (-fogg).\n"
           "\n"
           "Settings not given take the values stored by the Sonvark window in\n"
           "  " +
           setupFile +
           "\n"
           "(format, bitrate, sample rate, channels, output folder) and piece.ini beside it\n"
           "(piece length), and otherwise the defaults: mp3, 128, 44100, stereo, 30s, and\n"
           "the folder \"output\" in your home folder. The files are only read, never\n"
           "written. The settings used, and where each came from, are printed first.\n"
           "\n"
           "On a terminal one progress line shows the run, naming the files in progress;\n"
           "otherwise one line per file is printed when it is done. At the end a summary\n"
           "lists the files converted, those that failed with FFmpeg's last error line, the\n"
           "pieces written and the output folder. Messages go to the error stream.\n"
           "\n"
           "Exit status:\n"
           "  0  every file was converted\n"
           "  1  some file failed, was not found, or the run could not go on\n"
           "  2  usage error: unknown option, value not allowed, no files given, or a piece\n"
           "     length that is not a whole number of seconds, at least 1\n"
           "  130  stopped by Ctrl-C (INT) or TERM: FFmpeg is ended, the pieces of the files\n"
           "     not finished are deleted, those of finished files stay, and the summary\n"
           "     names the stopped files. A second Ctrl-C ends FFmpeg at once.\n"
           "Ended by HUP or QUIT, or by the reader of its output going away (PIPE), it\n"
           "first ends FFmpeg and removes its working folder, then ends with that signal's\n"
           "status; pieces already written stay.\n"
           "\n"
           "Example:\n"
           "  sonvark-cli --format ogg --split 5m --output ~/pieces talk.mp3 ~/Music/Live\n";
}

std::string versionText() {
    return "sonvark-cli " + kProgramVersion.text() + "\n";
}

} // namespace sonvark::cli
