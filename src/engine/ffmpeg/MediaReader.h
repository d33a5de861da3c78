#pragma once

#include "engine/ffmpeg/MediaFacts.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace sonvark::engine {

// Reads a file's facts in the program's own process, sparing the start of a probe process.
// The file is untrusted input parsed in our own address space, so the reading is kept behind
// this small interface: it opens nothing but the file it is given (no network, no files named
// inside the media), prints nothing, and whatever it cannot read comes back as nothing, which
// sends the caller to the probe process.
class MediaReader {
public:
    virtual ~MediaReader() = default;

    // The file's facts; nothing when the file cannot be opened or its kind is not known here.
    [[nodiscard]] virtual std::optional<MediaFacts> read(const std::string& path) const = 0;
};

// The reader this build has: libavformat's, from the same FFmpeg the converter is, in the media
// module that its first read loads (MediaModule.h); nothing in a build without the module
// (Windows), and every file goes to the probe process. Where the module is missing or does not
// load, the reader reads nothing, and every file goes to the probe process as well.
[[nodiscard]] std::unique_ptr<MediaReader> makeInProcessMediaReader();

// The same reading over bytes in memory, for the fuzz target; nothing without the module.
[[nodiscard]] std::optional<MediaFacts> readMediaFacts(std::string_view bytes);

} // namespace sonvark::engine
