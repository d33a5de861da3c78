#pragma once

#include "engine/ffmpeg/PieceNaming.h"
#include "platform/FileSystem.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// Whether a file name is a piece of that base name: base name, five digits, ".", extension;
// for a file kept whole, base name, ".", extension.
bool isPieceName(const std::string& name, const std::string& baseName, const std::string& extension,
                 PieceNaming naming = PieceNaming::numbered);

// Tells which pieces one conversion wrote. Pieces are named after the input's base name with a
// five-digit number and the format's extension (Song00000.mp3, Song00001.mp3, ...). Pieces of
// the same names can be left over from an earlier run, and the converter overwrites them; so
// the check notes what is there before the conversion starts, and afterwards counts a piece
// only when it is new or has changed since.
class PieceCheck {
public:
    PieceCheck(std::string folder, std::string baseName, std::string extension,
               PieceNaming naming = PieceNaming::numbered);

    // The pieces written since the check was made, as full paths, in name order.
    std::vector<std::string> writtenPieces() const;

    // Whether pieces of the pattern were there before the conversion started: an older set,
    // which the conversion replaces whole or leaves as it was.
    bool foundEarlierPieces() const { return !before_.empty(); }

private:
    struct Stamp {
        std::filesystem::file_time_type modified;
        std::uintmax_t size = 0;
        // A piece moved into place over an older one of the same size can carry the same time
        // where the file system keeps coarse times; it is still another file.
        std::optional<platform::FileIdentity> identity;
        bool operator==(const Stamp&) const = default;
    };
    std::map<std::string, Stamp> pieces() const;

    std::string folder_;
    std::string baseName_;
    std::string extension_;
    PieceNaming naming_;
    std::map<std::string, Stamp> before_;
};

} // namespace sonvark::engine
