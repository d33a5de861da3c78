#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sonvark::cli {

enum class LineEnds { Kept, Replaced };

// What one file's progress line shows.
struct ProgressState {
    std::string name;    // the file's name, without its folder
    std::string caption; // the run's caption: "Preparing Files...", "45.6%", ...
    int barWidth = 0;    // the bar's length in layout units, 0 to the full bar
    int elapsedSeconds = 0;
    // The time the bar still needs, once a stable figure is known.
    std::optional<int> secondsLeft = std::nullopt;
};

// The texts of the progress display on a terminal and in the plain one-line-per-file output.
class ProgressLine {
public:
    // The text with every control character (a newline in a file name, an escape sequence)
    // shown as "?", so that a name cannot break the lines of the output or drive the terminal.
    // Line ends may be kept for texts that are made of several lines.
    static std::string printable(std::string_view text, LineEnds lineEnds = LineEnds::Replaced);

    // The text cut to the given number of terminal columns; a cut text ends with "...".
    // Characters of the wide East Asian ranges and emoji count as two columns.
    static std::string fitted(std::string_view text, int columns);

    // The number of terminal columns the text takes.
    static int columnsOf(std::string_view text);

    // "[#####-----]" with `cells` cells between the brackets.
    static std::string bar(int barWidth, int cells);

    // "0:07", "12:30", "1:02:03".
    static std::string elapsed(int seconds);

    // The whole line for a terminal, at most `columns` - 1 columns wide so that it never wraps:
    // name, bar, caption, elapsed time and, once known, the time left ("0:42, 2:10 left").
    static std::string render(const ProgressState& state, int columns);
};

} // namespace sonvark::cli
