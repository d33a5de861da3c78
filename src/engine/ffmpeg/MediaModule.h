#pragma once

#include "engine/ffmpeg/MediaFacts.h"
#include "engine/ffmpeg/PacketCopy.h"
#include "engine/ffmpeg/PacketCopyPlan.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// The work that needs FFmpeg's libraries (libavformat, libavcodec, libavutil), built as a module
// of its own and loaded on its first use: linked into the programs, those libraries and the
// ~130 they bring cost every start about a tenth of a second of processor time, even a --help,
// a plan or a job that never reads media in process.
//
// The module and the engine speak through this table of plain functions only. They are always
// built together from the same sources by the same compiler (the module is never installed
// apart from its programs), so the standard library's types may cross it; the version number
// still turns away a module of another build whose table differs.

// A chapter as the library gives it: its start and end in seconds as the probe prints them
// ("%f"), and its title, if it has one, before the probe's way of showing text.
struct ModuleChapter {
    std::string startSeconds;
    std::string endSeconds;
    std::optional<std::string> title;
};

// What the library reads of a file, before the engine turns it into the probe's figures.
struct ModuleMediaFacts {
    std::string containers;
    std::optional<std::int64_t> durationMicroseconds;
    std::string audioCodec;
    int sampleRate = 0;
    int channels = 0;
    bool hasVideo = false;
    std::vector<ModuleChapter> chapters;
};

struct MediaModuleFunctions {
    int version;
    // The facts of the file at that path, or of bytes in memory; false when the library cannot
    // read them.
    bool (*readFile)(const char* path, ModuleMediaFacts& facts);
    bool (*readBytes)(const char* bytes, std::size_t size, ModuleMediaFacts& facts);
    // copyPackets, as PacketCopy.h describes it.
    PacketCopyOutcome (*copyPackets)(const PacketCopyPlan& plan, const CopyGoesOn& goOn);
};

// Raised whenever the table or a type in it changes.
inline constexpr int kMediaModuleVersion = 1;

// The name of the module's one exported function, which returns its table.
inline constexpr const char* kMediaModuleEntry = "sonvarkMediaModule";

// The module's table, loaded on the first call, from beside the executable or from the
// installed module folder; the same on every later call, from any thread. Null when this build
// has no module, or it is missing or cannot be loaded: the engine then works as a build without
// the library does (the probe process, the copying command).
[[nodiscard]] const MediaModuleFunctions* mediaModule();

// The table of the module at that path, loaded anew; null when it cannot be loaded or is not a
// module of this build.
[[nodiscard]] const MediaModuleFunctions* loadMediaModule(const std::string& path);

// The facts in the probe's figures.
[[nodiscard]] MediaFacts mediaFacts(const ModuleMediaFacts& read);

} // namespace sonvark::engine

extern "C" {
// The module's entry. In a build that links the module's sources into the programs (the fuzz
// targets) it is called directly.
const sonvark::engine::MediaModuleFunctions* sonvarkMediaModule();
}
