#pragma once

#include "base/Host.h"
#include "engine/ConverterCommands.h"
#include "engine/RunView.h"
#include "filelist/FileList.h"
#include "settings/ConversionChoices.h"

#include <optional>

namespace sonvark::engine {

enum class StartResult {
    Armed,              // the controls are disabled and the start timer is armed
    EmptyList,          // "Please add a file" was shown
    InvalidPieceLength, // the piece length is not a whole number of seconds, at least 1
};

// The piece length that a run starts with, when the split text and unit give a whole number
// of seconds, at least 1. A length of 0 (also "0.4", which rounds to 0) or below would make
// the converter write one piece per audio frame, so such a length is refused.
std::optional<PieceLength> usablePieceLength(const settings::ConversionChoices& choices);

// Why the piece length of these choices was refused: too short (or no number), or too long
// for the converter's 32-bit length.
std::string pieceLengthRefusalText(const settings::ConversionChoices& choices);

// Tells the user why a piece length was refused.
void showPieceLengthRefusal(Host& host, const settings::ConversionChoices& choices);

// The click on the start image: refuses an empty list or an unusable piece length with a
// message; otherwise disables the commands and arms the start timer.
StartResult startCommand(Host& host, RunView& view, const filelist::FileList& files);

} // namespace sonvark::engine
