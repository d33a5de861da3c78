#pragma once

#include "engine/amr/WaveReader.h"
#include "platform/Result.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace sonvark::engine {

// Why an AMR file could not be made.
struct [[nodiscard]] AmrError {
    enum class Kind {
        NoLibrary,    // this build of Sonvark has no AMR-NB encoder
        Wave,         // the WAVE file could not be read; `wave` says why
        WrongFormat,  // the WAVE file is not 16-bit PCM, mono, 8000 Hz
        CannotCreate, // no file can be made in the target's folder; systemError says why
        WriteFailed,  // writing or closing the file failed (a full disk); systemError says why
        EncodeFailed, // the encoder gave no frame
        RenameFailed, // the finished file could not take the target's name
    };
    Kind kind = Kind::NoLibrary;
    WaveError wave = WaveError::CannotOpen;
    int systemError = 0;

    bool operator==(const AmrError&) const = default;
};

// One sentence that tells the user what went wrong.
std::string amrErrorText(const AmrError& error);

// An encode that worked, or why it failed.
using AmrDone = platform::Result<void, AmrError>;

// What one step of an encode gave.
struct [[nodiscard]] AmrEncodeStep {
    bool finished = false; // the AMR file is complete under its own name
    // A failed encode left nothing under the name.
    AmrDone outcome;
};

// Encodes a 16-bit PCM mono 8000 Hz WAVE file into an AMR-NB file at 7.4 kbit/s (mode MR74) in
// the storage format that phones and players read: "#!AMR\n" and then the frames. The file is
// written under a temporary name beside the target and takes the target's name only when it
// is complete, so an encode that fails or is given up leaves no broken piece; an object that
// ends before it finished removes its temporary file.
//
// The encode goes in steps of a bounded number of frames, so that a front end can run it from
// its timer between two events.
class AmrNbEncoder {
public:
    static constexpr int kSampleRate = 8000;
    static constexpr int kSamplesPerFrame = 160; // 20 ms

    // Whether this build has the encoder library.
    static bool available();

    // Opens the WAVE file and makes the temporary file beside `amrPath`.
    [[nodiscard]] static platform::Result<AmrNbEncoder, AmrError> open(const std::string& wavePath,
                                                                       const std::string& amrPath);

    AmrNbEncoder(AmrNbEncoder&& other) noexcept;
    AmrNbEncoder& operator=(AmrNbEncoder&& other) = delete;
    AmrNbEncoder(const AmrNbEncoder&) = delete;
    AmrNbEncoder& operator=(const AmrNbEncoder&) = delete;
    ~AmrNbEncoder();

    // Encodes at most maxFrames frames; after the last one the file is closed and renamed. A
    // last frame that is not whole is filled up with silence.
    AmrEncodeStep encode(int maxFrames);

    std::uint64_t framesDone() const { return framesDone_; }
    std::uint64_t frameCount() const { return frameCount_; }

private:
    struct EncoderState;
    AmrNbEncoder(WaveReader wave, std::string temporaryPath, std::string amrPath);
    AmrEncodeStep fail(AmrError error);
    AmrEncodeStep complete();

    WaveReader wave_;
    std::string temporaryPath_;
    std::string amrPath_;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
    std::unique_ptr<EncoderState> encoder_;
    std::uint64_t framesDone_ = 0;
    std::uint64_t frameCount_ = 0;
    bool finished_ = false;
    std::optional<AmrError> failure_;
};

// Encodes a whole file at once, for tools and tests that have no window to keep answering.
[[nodiscard]] AmrDone encodeAmrFile(const std::string& wavePath, const std::string& amrPath);

} // namespace sonvark::engine
