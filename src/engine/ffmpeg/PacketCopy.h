#pragma once

#include "engine/ffmpeg/PacketCopyPlan.h"

#include <cstdint>
#include <functional>
#include <string>

namespace sonvark::engine {

// How copying a plan's packets in the program's own process ended.
struct PacketCopyOutcome {
    enum class Kind {
        // Every piece was written.
        Copied,
        // The library could not open or read the input, or make a piece's kind of file, before
        // anything was written: the copying command does the work instead.
        Refused,
        // A piece could not be written; the message says which and why.
        Failed,
        // The copy was asked to end; the pieces it had begun are deleted again.
        Stopped,
    };
    Kind kind = Kind::Refused;
    std::string message;
};

// Whether packets are copied in process, by the media module (libavformat), which the first
// call loads; false leaves every copy to the converter's command (Windows, or a module that is
// missing or does not load).
[[nodiscard]] bool copiesPacketsInProcess();

// Copies the input's first audio stream into the plan's pieces as the copying command does:
// the input is opened at the span's start, a piece takes the packets from the first one at or
// after its start up to the first at or after its end, with the input's tags, then the plan's,
// and its muxer's own header. `goOn` is asked before every packet, with the position reached so
// far in milliseconds from the span's start (the end of the audio read), and the copy ends as
// Stopped when it answers false. The input is untrusted media parsed in this process: only the
// named files are opened, and nothing is printed.
using CopyGoesOn = std::function<bool(std::int64_t reachedMilliseconds)>;
[[nodiscard]] PacketCopyOutcome copyPackets(const PacketCopyPlan& plan, const CopyGoesOn& goOn);

} // namespace sonvark::engine
