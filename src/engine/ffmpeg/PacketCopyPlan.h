#pragma once

#include "engine/process/CommandLine.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sonvark::engine {

// One piece that a copying command writes: where it begins in the span the command reads, how
// long it is (to the end of the input without a length), and what its file gets besides the
// packets.
struct CopiedPieceOutput {
    std::int64_t startMilliseconds = 0;
    std::optional<std::int64_t> lengthMilliseconds;
    // The -metadata key=value pairs, in their order.
    std::vector<std::pair<std::string, std::string>> tags;
    // The -metadata:s:a:0 pairs: tags of the audio stream itself, where the container keeps
    // them (Ogg's comments).
    std::vector<std::pair<std::string, std::string>> streamTags;
    // Options handed to the piece's muxer (id3v2_version, write_xing).
    std::vector<std::pair<std::string, std::string>> muxerOptions;
    bool keepsChapters = true;
    std::string path;
};

// What a copying command does, read back from its own arguments, so that the program can do
// the same in its own process and the command stays the one description of the pieces.
struct PacketCopyPlan {
    std::string input;
    std::int64_t spanStartMilliseconds = 0;
    std::optional<std::int64_t> spanLengthMilliseconds;
    std::vector<CopiedPieceOutput> pieces;
};

// The plan of a command that copyPiecesCommand built: conv [-ss S] -i IN -map 0:a:0 -c:a copy
// [-t T] -f null - and then the pieces. Nothing for any other command, or when an argument is
// one the in-process copy does not know (a codec to encode with, for example), and the command
// then runs as it is.
[[nodiscard]] std::optional<PacketCopyPlan> readPacketCopyPlan(const CommandLine& command);

} // namespace sonvark::engine
