#pragma once

#include "engine/ffmpeg/PieceNaming.h"
#include "platform/Result.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// A piece is written under a hidden temporary name, and renamed to its final name only once the
// command that wrote it has ended well. A stop, a failure, a signal or a crash then never leaves
// a final name on a piece cut short: the rename on one volume is atomic.
//
// Where a leading dot hides a name (Linux), the temporary lies beside its final name, under
// ".sonvark-<process id>-" before that name, within the room that the piece names keep
// (kPieceNameRoomBytes). On Windows a dot hides nothing, and the hidden attribute cannot go on
// the file itself, which the converter makes anew; there each file's temporaries lie under their
// final names in a hidden sub-folder of the output folder of their own,
// ".sonvark-<process id>-<n>", removed with the file's last temporary. Either way the
// temporary keeps the extension, by which the converter chooses the format it writes, and a
// "prefix" is what goes between the output folder and a final name: the name prefix, or the
// sub-folder and a "/".

// The name prefix of the calling process: ".sonvark-<process id>-".
[[nodiscard]] std::string temporaryPiecePrefix();

// Makes ready the place where one file's temporary pieces are written in the folder, and gives
// its prefix: temporaryPiecePrefix() where a leading dot hides a name; elsewhere a new hidden
// sub-folder, made here. When the sub-folder cannot be made (a read-only or full folder), the
// temporaries lie in the folder itself under the name prefix, and the converter meets the
// folder's own error.
[[nodiscard]] std::string prepareTemporaryPieces(const std::string& folder);

// The temporary path of a final piece path: the same folder, the prefix before the name. An
// empty prefix leaves the path as it is.
[[nodiscard]] std::string temporaryPiecePath(const std::string& finalPath,
                                             const std::string& prefix);

// Renames a complete piece from its temporary to its final path, replacing a file of that name.
// A temporary that is not there (a piece past the end of the audio) is no error.
platform::Done placePiece(const std::string& temporaryPath, const std::string& finalPath);

// The final names of the temporary pieces of one base name and extension that the prefix's
// process wrote into the folder, in the order of their numbers.
[[nodiscard]] std::vector<std::string> temporaryPieceNames(const std::string& folder,
                                                           const std::string& prefix,
                                                           const std::string& baseName,
                                                           const std::string& extension);

// Renames every temporary piece of one base name and extension in the folder to its final name,
// for a command that cut the whole file as it went. When `dropLast`, the command failed while it
// wrote the last of them, which is removed instead, and its number comes back. `beforePlacing`,
// when given, is handed each complete piece's temporary path and its place among them (0 for
// the first) just before it is renamed.
std::optional<std::size_t> placeTemporaryPieces(
    const std::string& folder, const std::string& prefix, const std::string& baseName,
    const std::string& extension, bool dropLast,
    const std::function<void(const std::string&, std::size_t)>& beforePlacing = {});

// Removes the temporary pieces of one base name and extension that this process (by its prefix)
// left in the folder: those of a file that was stopped or failed. A sub-folder of the prefix
// goes too once it is empty.
void removeTemporaryPieces(const std::string& folder, const std::string& prefix,
                           const std::string& baseName, const std::string& extension);

// Removes the pieces of one base name and extension in the folder that are not among `kept`
// (full paths of the new set): what is left of an older set that the new one replaced, so that
// the folder never holds pieces of two sets under one name.
void removeOlderPieces(const std::string& folder, const std::string& baseName,
                       const std::string& extension, const std::vector<std::string>& kept,
                       PieceNaming naming = PieceNaming::numbered);

// Removes the temporary files that a Sonvark process that is no longer running left in the
// folder (a crash, a power cut, a kill). Only names of the temporary pattern go, and never
// those of a live process, which may be another Sonvark writing into the same folder. Where
// temporaries lie in sub-folders (Windows), a sub-folder of the pattern goes with the files in
// it; a folder inside it, which Sonvark never makes, keeps it.
void removeAbandonedTemporaries(const std::string& folder);

} // namespace sonvark::engine
