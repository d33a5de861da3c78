#pragma once

namespace sonvark::engine {

// How the outputs of one file are named. Pieces carry a five-digit number after the base name
// (Song00000.ogg, Song00001.ogg, ...), so that they sort in their order; a file kept whole is
// one output named after the input alone (Song.ogg).
enum class PieceNaming { numbered, wholeFile };

} // namespace sonvark::engine
