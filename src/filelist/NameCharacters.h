#pragma once

#include <string_view>

namespace sonvark::filelist {

// The characters of a file name that the list and the staging folder turn into blanks. A row
// label blanks the characters that Windows refuses in a file name, so that a name reads the
// same on every system; a stage name blanks the same ones, because a staged copy must be
// nameable wherever the program runs.
struct NameCharacters {
    // / < > ? " : * | in a row label's name part.
    static constexpr std::string_view kReplacedInNames = "/<>?\":*|";
    // A stage name also drops "\" (a separator for the converter on Windows) and NUL (the
    // system would end the name there and find the staging folder itself).
    static constexpr std::string_view kAlsoReplacedInStageNames{"\\\0", 2};

    [[nodiscard]] static constexpr bool replacedInNames(char c) {
        return kReplacedInNames.find(c) != std::string_view::npos;
    }
    [[nodiscard]] static constexpr bool replacedInStageNames(char c) {
        return replacedInNames(c) || kAlsoReplacedInStageNames.find(c) != std::string_view::npos;
    }
};

} // namespace sonvark::filelist
