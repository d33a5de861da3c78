#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sonvark::engine {

// Cuts the converter's console text into lines. The runner hands the text over in pieces of
// up to 1024 bytes that can end anywhere, so the unfinished end of a piece is kept until the
// rest of its line arrives. Both CR and LF end a line, because the converter ends its progress
// lines with CR alone.
class ConsoleLines {
public:
    // The lines that this piece completes, without their line ends; empty lines are left out.
    std::vector<std::string> add(std::string_view piece);

    // The unfinished last line, when the text ended without a line end. Taking it clears it.
    std::optional<std::string> takeRest();

    void clear() { rest_.clear(); }

private:
    std::string rest_;
};

} // namespace sonvark::engine
