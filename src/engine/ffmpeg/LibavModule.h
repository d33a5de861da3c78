#pragma once

#include "engine/ffmpeg/MediaModule.h"

#include <cstddef>

// The media module's own functions, built into the module alone (or, in a build that links the
// module's sources into the programs, into the engine), never called by the engine but through
// the module's table.
namespace sonvark::engine::libav {

bool readFile(const char* path, ModuleMediaFacts& facts);
bool readBytes(const char* bytes, std::size_t size, ModuleMediaFacts& facts);
PacketCopyOutcome copyPackets(const PacketCopyPlan& plan, const CopyGoesOn& goOn);

} // namespace sonvark::engine::libav
