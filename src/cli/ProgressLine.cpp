/*
 * Builds the texts of the progress display: a line of name, bar, caption and times fitted to the
 * terminal's width, and the helpers it is made from. Widths are counted in terminal columns by
 * decoding UTF-8, with the listed wide ranges counting two columns and each invalid byte one.
 * render makes the tail first, gives the name the room that is left, and then cuts the whole line
 * once more.
 */
#include "cli/ProgressLine.h"

#include "display/TimeLeftEstimate.h"
#include "engine/MovingBar.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace sonvark::cli {

namespace {

// The bar's cells between its brackets, and the fewest columns the name is given however long the
// tail is.
constexpr int kBarCells = 24;
constexpr int kShortestName = 8;

// Any code point outside these ranges, combining marks included, counts as one column.
int columnsOf(char32_t c) {
    // Hangul, CJK, full-width forms and the emoji planes take two columns in a terminal.
    const bool wide = (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
                      (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
                      (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
                      (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) ||
                      (c >= 0x20000 && c <= 0x3FFFD);
    return wide ? 2 : 1;
}

} // namespace

std::string ProgressLine::printable(std::string_view text, LineEnds lineEnds) {
    std::string shown(text);
    for (char& c : shown) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and DEL are replaced, one by one, so the bytes of multibyte UTF-8
        // characters are left whole; a newline survives only when line ends are kept.
        if ((byte < 0x20 || byte == 0x7F) && !(c == '\n' && lineEnds == LineEnds::Kept)) {
            c = '?';
        }
    }
    return shown;
}

int ProgressLine::columnsOf(std::string_view text) {
    int columns = 0;
    for (size_t position = 0; position < text.size();) {
        const platform::Utf8Step step = platform::readUtf8(text, position);
        columns += step.valid ? cli::columnsOf(step.codePoint) : 1;
        position += step.length;
    }
    return columns;
}

std::string ProgressLine::fitted(std::string_view text, int columns) {
    if (columnsOf(text) <= columns) {
        return std::string(text);
    }
    // Example: a 12-column text fitted to 10 columns keeps its first 7 columns and adds "...". At
    // 3 columns or fewer only dots remain, and a negative width gives an empty text.
    if (columns <= 3) {
        return std::string(static_cast<size_t>(std::max(columns, 0)), '.');
    }
    std::string cut;
    int used = 0;
    for (size_t position = 0; position < text.size();) {
        const platform::Utf8Step step = platform::readUtf8(text, position);
        const int width = step.valid ? cli::columnsOf(step.codePoint) : 1;
        // A wide character that would cross the limit is dropped whole, so the cut text may end
        // one column short.
        if (used + width > columns - 3) {
            break;
        }
        cut.append(text.substr(position, step.length));
        used += width;
        position += step.length;
    }
    return cut + "...";
}

std::string ProgressLine::bar(int barWidth, int cells) {
    // Clamping keeps the filled count between none and all cells: 0 gives 24 dashes, kFullBarWidth
    // or more gives 24 hashes.
    const int clamped = std::clamp(barWidth, 0, engine::kFullBarWidth);
    // Rounded, so that the bar that the run sets for one half fills half of the cells.
    const int filled = (clamped * cells + engine::kFullBarWidth / 2) / engine::kFullBarWidth;
    return "[" + std::string(static_cast<size_t>(filled), '#') +
           std::string(static_cast<size_t>(cells - filled), '-') + "]";
}

std::string ProgressLine::elapsed(int seconds) {
    return display::clockText(seconds);
}

std::string ProgressLine::render(const ProgressState& state, int columns) {
    const std::string tail =
        " " + bar(state.barWidth, kBarCells) + " " + printable(state.caption) + " " +
        elapsed(state.elapsedSeconds) +
        (state.secondsLeft ? ", " + display::timeLeftText(*state.secondsLeft) : std::string());
    // The name gets what the tail and the one spare column leave, but never fewer than 8 columns:
    // with 80 columns and a 40-column tail it gets 39.
    const int nameColumns = std::max(kShortestName, columns - 1 - columnsOf(tail));
    // On a very narrow terminal even the tail is cut: a line that wraps could not be redrawn.
    return fitted(fitted(printable(state.name), nameColumns) + tail, columns - 1);
}

} // namespace sonvark::cli
