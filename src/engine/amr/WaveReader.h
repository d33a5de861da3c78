#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>

namespace sonvark::engine {

// How a WAVE file's samples are laid out, as its "fmt " chunk says.
struct WaveFormat {
    int formatTag = 0; // 1 for integer PCM; an extensible header gives its sub-format's tag
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    int blockAlign = 0; // bytes of one sample of every channel

    bool operator==(const WaveFormat&) const = default;
};

// Why a WAVE file could not be read.
enum class WaveError {
    CannotOpen, // the file is missing or cannot be read
    NotWave,    // no RIFF/WAVE header, or a chunk that runs past the end of the file
    NoFormat,   // no usable "fmt " chunk before the samples
    NoData,     // no "data" chunk
    ReadFailed, // the samples could not be read
};

std::string waveErrorText(WaveError error);

// Reads the samples of a RIFF WAVE file chunk by chunk. Chunks it does not know (LIST, fact,
// ...) are skipped by their size, so that a header is never taken to be 44 bytes long. A data
// chunk whose size is 0 or runs past the end of the file (what a writer leaves behind when it
// could not go back to fill the size in) is read to the end of the file.
class WaveReader {
public:
    [[nodiscard]] static platform::Result<WaveReader, WaveError> open(const std::string& path);

    const WaveFormat& format() const { return format_; }

    // The number of whole blocks (one sample of every channel) in the data chunk.
    std::uint64_t blockCount() const { return dataBytes_ / blockBytes(); }

    // Reads at most `bytes` bytes of the samples, as the file stores them. Nothing
    // when the file could not be read; an empty string at the end of the samples.
    [[nodiscard]] std::optional<std::string> readBytes(std::size_t bytes);

private:
    WaveReader() = default;
    std::uint64_t blockBytes() const { return format_.blockAlign > 0 ? format_.blockAlign : 1; }

    std::ifstream in_;
    WaveFormat format_;
    std::uint64_t dataBytes_ = 0;
    std::uint64_t dataRead_ = 0;
};

} // namespace sonvark::engine
