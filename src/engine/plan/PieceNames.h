#pragma once

#include "engine/ffmpeg/PieceNaming.h"
#include "platform/FileSystem.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace sonvark::engine {

// The most bytes of one name in a folder: 255 on Linux's file systems (and 255 UTF-16 units on
// Windows, which the same number of UTF-8 bytes never exceeds).
inline constexpr std::size_t kLongestFileNameBytes = 255;

// Room kept in a piece's name for what is added to it while it is written (a temporary name
// that hides it until it is complete) and for piece numbers of more than five digits.
inline constexpr std::size_t kPieceNameRoomBytes = 32;

// The base name, cut at a character boundary so that its pieces' names fit the file system
// with `suffix` (" (2)" and the like) after it: base name, suffix, number and extension stay
// within kLongestFileNameBytes less kPieceNameRoomBytes. A base name that fits is kept whole.
[[nodiscard]] std::string fittingBaseName(const std::string& baseName, const std::string& extension,
                                          const std::string& suffix = {});

// Chooses the base name of each file's pieces within one run. Two inputs with one base name
// (A/x.wav and B/x.wav, song.flac beside song.mp3) would otherwise write the same pieces, the
// second file's replacing the first's; and a piece could replace a file that is itself an
// input of the run (talk.wav beside talk00001.mp3). Files are told apart by identity (device
// and inode), never by name, so a link or another spelling of a folder changes nothing.
// Pieces that were in the output folder before the run are not protected: the converter
// overwrites them, as it is told to.
class PieceNames {
public:
    // Forgets everything: a new run begins.
    void clear();

    // Notes an input of the run, whose file no piece may replace.
    void protectInput(const std::string& path);

    // Notes pieces that the run wrote, which no later piece of the run may replace.
    void protectPieces(const std::vector<std::string>& pieces);

    // Notes a base name whose pieces a conversion of the run is writing into the folder right
    // now. Files converted side by side would otherwise both get a free name, since neither
    // has protected pieces yet. Released when that conversion is over.
    void reserve(const std::string& folder, const std::string& baseName,
                 const std::string& extension);
    void release(const std::string& folder, const std::string& baseName,
                 const std::string& extension);

    // The base name for a file's pieces in the folder: `baseName` itself when no file of that
    // piece pattern in the folder is protected or reserved, otherwise the first free of "baseName
    // (2)", "baseName (3)", ... It is decided before the conversion starts. A base name too long
    // for its pieces' names to fit the file system is shortened first (see fittingBaseName).
    // A file kept whole has the one name "baseName.ext", which the same rule keeps free.
    [[nodiscard]] std::string choose(const std::string& folder, const std::string& baseName,
                                     const std::string& extension,
                                     PieceNaming naming = PieceNaming::numbered) const;

    // Like choose, where a candidate must also be accepted by `alsoFree` (given the candidate
    // and the folder's entries): a set held by another process, or one already in the folder
    // when the older set is to be kept, is passed over.
    using CandidateCheck = std::function<bool(const std::string& candidate,
                                              const std::vector<platform::FolderEntry>& entries)>;
    [[nodiscard]] std::string chooseWhere(const std::string& folder, const std::string& baseName,
                                          const std::string& extension,
                                          const CandidateCheck& alsoFree,
                                          PieceNaming naming = PieceNaming::numbered) const;

private:
    [[nodiscard]] bool isFree(const std::vector<platform::FolderEntry>& entries,
                              const std::string& folder, const std::string& baseName,
                              const std::string& extension, PieceNaming naming) const;

    // A reserved piece pattern: the folder by its identity, the base name and the extension.
    using Pattern = std::tuple<platform::FileIdentity, std::string, std::string>;
    [[nodiscard]] static std::optional<Pattern>
    patternOf(const std::string& folder, const std::string& baseName, const std::string& extension);

    std::set<platform::FileIdentity> protected_;
    std::set<Pattern> reserved_;
};

} // namespace sonvark::engine
