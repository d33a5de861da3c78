#pragma once

#include <optional>
#include <string>

namespace sonvark::engine {

// A picture attached to a file's tags, as the front cover of an album is.
struct CoverPicture {
    std::string mimeType; // "image/jpeg", "image/png", ...
    std::string data;     // the picture file's bytes
    std::string description = {};

    bool operator==(const CoverPicture&) const = default;
};

// The cover attached to the input's tags: the front cover, or else the first picture, of an
// MP3's ID3v2 tag, a FLAC file, an Ogg Vorbis or Opus file (its METADATA_BLOCK_PICTURE) or an
// MP4 file's "covr" item. Nothing for other kinds, for a file without one, or without the tag
// library. A video's own pictures are no cover and are never read. Only reads.
[[nodiscard]] std::optional<CoverPicture> sourceCover(const std::string& input);

// Puts the picture onto the file's tags, when it is of a kind whose tags carry pictures (MP3,
// FLAC, Ogg Vorbis or Opus, MP4); the converter leaves pictures out of the pieces it writes.
// An MP3 keeps ID3v2.3, as the converter writes it. Whether the picture was written.
bool attachCover(const std::string& path, const CoverPicture& cover);

} // namespace sonvark::engine
