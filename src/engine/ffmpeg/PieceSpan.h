#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sonvark::engine {

// One piece of a file: where it starts in the input and how long it runs. The last piece has
// no length and runs to the end of the input, so that audio the probe did not count (a
// duration the converter estimated a little short) still lands in a piece. The command
// builders cut by it, and the piece plan above them decides where the spans lie.
// The tags that tell the pieces of one file apart.
struct PieceTags {
    std::string title;       // "Title (n/N)", or the chapter's own title
    std::string track;       // "n/N"
    std::string artist = {}; // the chapter's performer; empty keeps the source's artist

    bool operator==(const PieceTags&) const = default;
};

struct PieceSpan {
    std::int64_t startMilliseconds = 0;
    std::optional<std::int64_t> lengthMilliseconds;
    // The piece's own tags, when its plan gives them (a chapter's title); without them the
    // pieces of a file are numbered after the source's title, when they are numbered at all.
    std::optional<PieceTags> tags = {};

    bool operator==(const PieceSpan&) const = default;
};

} // namespace sonvark::engine
