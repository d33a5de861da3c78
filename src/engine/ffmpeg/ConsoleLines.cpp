#include "engine/ffmpeg/ConsoleLines.h"

namespace sonvark::engine {

namespace {

// A line this long without a line end is not console text the readers look for. It is passed
// on in parts, so that a child that never ends a line cannot make the kept text grow without
// bound.
constexpr size_t kLongestLine = 64 * 1024;

} // namespace

std::vector<std::string> ConsoleLines::add(std::string_view piece) {
    std::vector<std::string> lines;
    for (const char c : piece) {
        if (c == '\r' || c == '\n') {
            if (!rest_.empty()) {
                lines.push_back(std::move(rest_));
                rest_.clear();
            }
            continue;
        }
        rest_ += c;
        if (rest_.size() >= kLongestLine) {
            lines.push_back(std::move(rest_));
            rest_.clear();
        }
    }
    return lines;
}

std::optional<std::string> ConsoleLines::takeRest() {
    if (rest_.empty()) {
        return std::nullopt;
    }
    std::string rest = std::move(rest_);
    rest_.clear();
    return rest;
}

} // namespace sonvark::engine
