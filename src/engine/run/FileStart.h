#pragma once

#include "engine/ffmpeg/ConverterCommands.h"
#include "settings/ConversionChoices.h"

#include <optional>
#include <string>

namespace sonvark::engine {

// The settings a file of the list is converted with: the settings boxes as they are when the
// file is taken up, the run's folders, and the working slot the file is given.
[[nodiscard]] ConverterSettings fileSettings(const settings::ConversionChoices& choices,
                                             const std::string& programFolder,
                                             const std::string& stagingFolder,
                                             const std::string& input, int workingSlot);

// Why a file of the list cannot be taken up now, or nothing when it can. The output folder is
// made again for every file, since it may have been changed during the run; and a pipe or a
// device would block the converter for ever or feed it without end.
[[nodiscard]] std::optional<std::string> fileStartRefusal(const std::string& input,
                                                          const std::string& outputFolder,
                                                          const std::string& stagingFolder);

// The piece length of the next file: the split box's as it is now, when that is usable. Only a
// usable length replaces the last one: a split box changed to 0 during the run must not make the
// converter write one piece per audio frame.
[[nodiscard]] PieceLength nextPieceLength(const PieceLength& last,
                                          const settings::ConversionChoices& choices);

// Removes a decoded file that an earlier file of the working slot left in the staging folder.
void removeStaleDecoded(const std::string& stagingFolder, int workingSlot);

} // namespace sonvark::engine
