#pragma once

#include "engine/ffmpeg/PieceSpan.h"

#include <string>

namespace sonvark::engine {

// Writes the piece's title, track ("n/N") and, when the tags name one, artist into the tags of
// the file in place, keeping its other tags and its audio: the numbered tags of pieces written
// before the real count of the file's pieces was known. An MP3 keeps ID3v2.3, as the converter
// writes it. Whether the tags were written; never without the tag library or for a kind of
// file whose tags it cannot write.
bool retagPiece(const std::string& path, const PieceTags& tags);

} // namespace sonvark::engine
