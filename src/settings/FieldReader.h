#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace sonvark::settings {

// Reads the comma- and line-separated fields of the settings files, one after another.
//
// Leading spaces are skipped. A field that begins with a double quote runs to the next double
// quote (commas inside belong to the value) and both quotes are dropped; whatever follows the
// closing quote up to the next comma or line end is passed over. Any other field ends at the
// first comma or at the line end. Reading then continues after that comma or line end.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    // The next field, or nothing when the text has been read to its end. A file with fewer
    // fields than expected therefore leaves the remaining values as they were.
    [[nodiscard]] std::optional<std::string> next();

    // The next field, read as next() reads it except that a quoted field runs to the last double
    // quote of its line, so that the quotes inside a value that holds them belong to it. Made for
    // a value that has a line of its own, such as a folder name.
    [[nodiscard]] std::optional<std::string> nextToLastQuote();

private:
    [[nodiscard]] bool atLineEnd() const;
    void skipSpaces();
    void skipLineEnd();
    void skipToSeparator();

    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace sonvark::settings
