/*
 * Reads a RIFF WAVE file by walking its chunks from byte 12. It takes the fields of the "fmt "
 * chunk into a WaveFormat and stops at the "data" chunk, leaving the stream at its first sample
 * byte. open() trims dataBytes_ to whole blocks, and readBytes() then hands out the samples in
 * pieces, counting dataRead_ so that it never reads past that limit.
 */
#include "engine/amr/WaveReader.h"

#include <array>

namespace sonvark::engine {

namespace {

// When formatTag holds this value, readFormat takes the real tag from the sub-format.
constexpr int kExtensibleTag = 0xFFFE;
// A size that a streaming writer leaves in the header when it cannot seek back.
constexpr std::uint32_t kUnknownSize = 0xFFFFFFFF;

std::uint32_t littleEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    // Builds the value from the last byte backwards, so the bytes {0x40, 0x1F} give 0x1F40 = 8000.
    for (int i = count - 1; i >= 0; --i) {
        value = (value << 8) | bytes[i];
    }
    return value;
}

// The format chunk's fields; a chunk shorter than the plain PCM layout is not usable.
std::optional<WaveFormat> readFormat(const std::string& chunk) {
    // Sixteen bytes hold every field read below: the tag at 0, channels at 2, rate at 4, block
    // align at 12 and bits at 14. Bytes 8 to 11 are not used.
    if (chunk.size() < 16) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(chunk.data());
    WaveFormat format;
    format.formatTag = static_cast<int>(littleEndian(bytes, 2));
    format.channels = static_cast<int>(littleEndian(bytes + 2, 2));
    format.sampleRate = static_cast<int>(littleEndian(bytes + 4, 4));
    format.blockAlign = static_cast<int>(littleEndian(bytes + 12, 2));
    format.bitsPerSample = static_cast<int>(littleEndian(bytes + 14, 2));
    // An extensible header names the real format in the first two bytes of its sub-format.
    if (format.formatTag == kExtensibleTag) {
        // Forty bytes reach the sub-format at offset 24, whose first two bytes hold the tag.
        if (chunk.size() < 40) {
            return std::nullopt;
        }
        format.formatTag = static_cast<int>(littleEndian(bytes + 24, 2));
    }
    return format;
}

} // namespace

std::string waveErrorText(WaveError error) {
    switch (error) {
    case WaveError::CannotOpen:
        return "The WAVE file cannot be opened.";
    case WaveError::NotWave:
        return "The file is not a readable WAVE file.";
    case WaveError::NoFormat:
        return "The WAVE file has no usable format chunk.";
    case WaveError::NoData:
        return "The WAVE file has no samples.";
    case WaveError::ReadFailed:
        return "The WAVE file's samples cannot be read.";
    }
    // Reached only for a value that is none of the enumerators.
    return "The WAVE file cannot be read.";
}

platform::Result<WaveReader, WaveError> WaveReader::open(const std::string& path) {
    WaveReader reader;
    reader.in_.open(path, std::ios::binary);
    if (!reader.in_) {
        return WaveError::CannotOpen;
    }
    std::ifstream& in = reader.in_;
    in.seekg(0, std::ios::end);
    // The file's size is taken first, so that each chunk's size can be checked against what is
    // left.
    const std::uint64_t fileSize = static_cast<std::uint64_t>(in.tellg());
    in.seekg(0);

    std::array<unsigned char, 12> riff{};
    // The first 12 bytes are "RIFF", a size that is not checked, and "WAVE".
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
        std::string(riff.begin(), riff.begin() + 4) != "RIFF" ||
        std::string(riff.begin() + 8, riff.end()) != "WAVE") {
        return WaveError::NotWave;
    }
    std::optional<WaveFormat> format;
    std::uint64_t position = 12;
    for (;;) {
        std::array<unsigned char, 8> header{};
        if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) {
            // Headers ran out before a data chunk: if a format was found the samples are missing,
            // otherwise the format is.
            return format ? WaveError::NoData : WaveError::NoFormat;
        }
        position += header.size();
        const std::string id(header.begin(), header.begin() + 4);
        const std::uint32_t size = littleEndian(header.data() + 4, 4);
        const std::uint64_t rest = fileSize - position;
        if (id == "data") {
            if (!format) {
                return WaveError::NoFormat;
            }
            reader.format_ = *format;
            // With 1000 bytes left, a size of 0, 0xFFFFFFFF or 5000 all read 1000 bytes.
            const std::uint64_t bytes =
                size == 0 || size == kUnknownSize || size > rest ? rest : size;
            // A block cut short at the end (a writer that stopped) is not read.
            reader.dataBytes_ = bytes - bytes % reader.blockBytes();
            return reader;
        }
        // Only chunks other than "data" are held to the file's end; a data chunk that runs past it
        // was clipped above.
        if (size > rest) {
            return WaveError::NotWave;
        }
        if (id == "fmt ") {
            std::string chunk(size, '\0');
            if (!in.read(chunk.data(), size)) {
                return WaveError::NotWave;
            }
            // A later "fmt " chunk replaces an earlier one.
            format = readFormat(chunk);
            if (!format) {
                return WaveError::NoFormat;
            }
        }
        // Chunks are padded to an even length.
        position += size + (size & 1u);
        in.seekg(static_cast<std::streamoff>(position));
    }
}

std::optional<std::string> WaveReader::readBytes(std::size_t bytes) {
    const std::uint64_t left = dataBytes_ - dataRead_;
    // The count is clipped to what is left of the data chunk, so the bytes after it are never
    // read.
    std::string out(static_cast<std::size_t>(std::min<std::uint64_t>(bytes, left)), '\0');
    if (out.empty()) {
        return out;
    }
    in_.read(out.data(), static_cast<std::streamsize>(out.size()));
    // A file shorter than its header says gives a short read here; dataRead_ is then left
    // unchanged.
    if (in_.gcount() != static_cast<std::streamsize>(out.size())) {
        return std::nullopt;
    }
    dataRead_ += out.size();
    return out;
}

} // namespace sonvark::engine
