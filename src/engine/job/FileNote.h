#pragma once

#include <string>

namespace sonvark::engine {

// A note goes after those the file has already, as a sentence of its own.
inline void addNote(std::string& note, const std::string& more) {
    if (!more.empty()) {
        note = note.empty() ? more : note + " " + more;
    }
}

} // namespace sonvark::engine
