#pragma once

#include "platform/CodePage.h"

#include <string>
#include <string_view>

namespace sonvark::filelist {

// The texts of a list-view row. They come from the characters of the path, never from the
// file's content: song.flac shows "LAC" when added by dialog or by a drop and "FLAC" only when
// found by the folder search; clip.rm shows ".RM".
struct RowLabels {
    // The path's 8-bit form, with the characters / < > ? " : * | of its name part (after the
    // last separator) turned into blanks; the folder part stays as it is. A name with
    // characters outside the code page thus shows blanks in their place.
    // Bytes that are not UTF-8 (a Latin-1 name on Linux, say) show as U+FFFD; the queued path
    // keeps them.
    static std::string displayText(std::string_view path, const platform::CodePage& codePage);

    // The path as a row shows it when the folder search found it: as it is, but with bytes
    // that are not UTF-8 shown as U+FFFD.
    static std::string shownPath(std::string_view path);

    // Added by dialog: the last 3 characters of the FileName cell, blanks trimmed, upper case.
    static std::string formatByDialog(std::string_view fileNameCell);

    // Found by the folder search: "FLAC" when the trimmed path ends in FLAC (any case),
    // otherwise the last 3 characters of the trimmed path, upper case.
    static std::string formatBySearch(std::string_view path);

    // Dropped: the last 3 characters of the path, upper case.
    static std::string formatByDrop(std::string_view path);
};

} // namespace sonvark::filelist
