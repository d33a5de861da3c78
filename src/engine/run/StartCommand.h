#pragma once

#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/run/RunView.h"
#include "filelist/FileList.h"
#include "platform/Result.h"
#include "settings/ConversionChoices.h"

#include <optional>
#include <string>

namespace sonvark::engine {

enum class [[nodiscard]] StartResult{
    Armed,              // the controls are disabled and the start timer is armed
    EmptyList,          // nothing to convert: the front end asks for a file (kEmptyListMessage)
    InvalidPieceLength, // the piece length is not a whole number of seconds, at least 1
};

// What the user is told when the list is empty at the start command.
inline constexpr const char* kEmptyListMessage = "Please add a file";

// The piece length that a run starts with, when the split text and unit give a whole number
// of seconds, at least 1. A length of 0 (also "0.4", which rounds to 0) or below would make
// the converter write one piece per audio frame, so such a length is refused.
std::optional<PieceLength> usablePieceLength(const settings::ConversionChoices& choices);

// Why the piece length of these choices was refused: too short (or no number), or too long
// for the converter's 32-bit length.
std::string pieceLengthRefusalText(const settings::ConversionChoices& choices);

// The click on the start image: refuses an empty list or an unusable piece length, which the
// front end then tells the user of; otherwise disables the commands and arms the start timer.
StartResult startCommand(RunView& view, const filelist::FileList& files);

// What the tick of the start timer finds before a run begins: the piece length the run starts
// with, or why it starts nothing. The length is checked again, since the split box may have
// changed since the click; the output folder is made, and Sonvark's working folder must be safe
// to use.
[[nodiscard]] platform::Result<PieceLength, RunRefusal>
checkRunStart(const settings::ConversionChoices& choices, const std::string& stagingFolder);

} // namespace sonvark::engine
