/*
 * Encodes a 16-bit mono 8000 Hz WAVE file into an AMR-NB file, frame by frame, through the
 * opencore-amrnb library when the build has it. open checks the input, creates a new temporary
 * file beside the target and writes the AMR header. encode then reads, encodes and appends a
 * bounded number of frames per call, so a caller can interleave other work. After the last frame,
 * the temporary file is closed and renamed to the target. A failure, or an encoder destroyed
 * before completion, removes the temporary file instead.
 */
#include "engine/amr/AmrNbEncoder.h"

#include "engine/plan/TemporaryPieces.h"

#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

#ifdef SONVARK_HAVE_OPENCORE_AMRNB
#include <opencore-amrnb/interf_enc.h>
#endif

namespace sonvark::engine {

namespace {

// This header opens every AMR file and is written before the first frame. Its terminating NUL is
// left out by the "sizeof - 1" at the write.
constexpr char kMagic[] = "#!AMR\n";
constexpr int kBytesPerSample = 2;
// The largest frame of any mode (12.2 kbit/s) is 32 bytes with its header byte.
constexpr std::size_t kLargestFrame = 32;
// How many names beside the target are tried for the temporary file before giving up.
constexpr int kTemporaryNameTries = 100;

// A blockAlign of 2 means each block holds exactly one 16-bit sample, so blockCount is the sample
// count.
bool isPcm16Mono8000(const WaveFormat& format) {
    return format.formatTag == 1 && format.channels == 1 &&
           format.sampleRate == AmrNbEncoder::kSampleRate && format.bitsPerSample == 16 &&
           format.blockAlign == kBytesPerSample;
}

// Makes a file that did not exist before, beside the target, so that neither the target nor
// any other file of the folder is touched before the encode is complete.
platform::Result<std::FILE*, AmrError> createTemporary(const std::string& amrPath,
                                                       std::string& made) {
    namespace fs = std::filesystem;
    const fs::path target(amrPath);
    // The pattern of every temporary piece, so that one left by a crash is removed by the next
    // run that writes into the folder.
    const std::string stem = temporaryPiecePrefix() + target.filename().string();
    for (int attempt = 1; attempt <= kTemporaryNameTries; ++attempt) {
        // The first try uses the plain prefixed name, then "~2" through "~100" are appended. With
        // all 100 taken, creation fails with EEXIST.
        const std::string name = stem + (attempt == 1 ? "" : "~" + std::to_string(attempt));
        const std::string path = (target.parent_path() / name).string();
        // "x" makes the open fail when the name exists, so that no file is ever replaced.
        if (std::FILE* file = std::fopen(path.c_str(), "wbx")) {
            made = path;
            return file;
        }
        // Any error other than an existing name, such as a missing folder or a denied access, ends
        // the search at once with that errno.
        if (errno != EEXIST) {
            return AmrError{AmrError::Kind::CannotCreate, {}, errno};
        }
    }
    return AmrError{AmrError::Kind::CannotCreate, {}, EEXIST};
}

} // namespace

#ifdef SONVARK_HAVE_OPENCORE_AMRNB
struct AmrNbEncoder::EncoderState {
    EncoderState() : state(Encoder_Interface_init(0)) {}
    ~EncoderState() {
        // A failed init leaves state null. encode then returns 0, which the caller treats as an
        // encoder failure.
        if (state != nullptr) {
            Encoder_Interface_exit(state);
        }
    }
    EncoderState(const EncoderState&) = delete;
    EncoderState& operator=(const EncoderState&) = delete;

    // The frame's bytes, or 0 when the encoder gave none.
    int encode(const short* samples, unsigned char* out) {
        // Every frame uses the fixed 7.4 kbit/s mode. The return value is the frame's size in
        // bytes, header byte included.
        return state == nullptr ? 0 : Encoder_Interface_Encode(state, MR74, samples, out, 0);
    }

    void* state;
};

bool AmrNbEncoder::available() {
    return true;
}
#else
// Without the library, available() is false, so open refuses with NoLibrary before this stub's
// encode can be reached.
struct AmrNbEncoder::EncoderState {
    int encode(const short*, unsigned char*) { return 0; }
};

bool AmrNbEncoder::available() {
    return false;
}
#endif

std::string amrErrorText(const AmrError& error) {
    // The system error's text is appended only when one was recorded. CannotCreate after 100 taken
    // names reads "...output folder: File exists.".
    const auto withReason = [&](const std::string& text) {
        return error.systemError != 0
                   ? text + ": " + std::generic_category().message(error.systemError) + "."
                   : text + ".";
    };
    switch (error.kind) {
    case AmrError::Kind::NoLibrary:
        return "This Sonvark was built without the AMR encoder library (opencore-amrnb).";
    case AmrError::Kind::Wave:
        return waveErrorText(error.wave);
    case AmrError::Kind::WrongFormat:
        return "The WAVE file is not 16-bit PCM, mono, 8000 Hz.";
    case AmrError::Kind::CannotCreate:
        return withReason("The AMR file cannot be made in the output folder");
    case AmrError::Kind::WriteFailed:
        return withReason("The AMR file cannot be written");
    case AmrError::Kind::EncodeFailed:
        return "The AMR encoder gave no frame.";
    case AmrError::Kind::RenameFailed:
        return withReason("The finished AMR file cannot take its name");
    }
    // Reached only for a kind value outside the enumerators.
    return "The AMR file cannot be made.";
}

AmrNbEncoder::AmrNbEncoder(WaveReader wave, std::string temporaryPath, std::string amrPath)
    : wave_(std::move(wave)), temporaryPath_(std::move(temporaryPath)),
      amrPath_(std::move(amrPath)), file_(nullptr, &std::fclose),
      encoder_(std::make_unique<EncoderState>()) {
    const std::uint64_t samples = wave_.blockCount();
    // The frame count rounds up, so a partial last frame is still encoded, padded with zeros by
    // encode. If a frame held 160 samples, 8001 samples would give 51 frames.
    frameCount_ = (samples + kSamplesPerFrame - 1) / kSamplesPerFrame;
}

AmrNbEncoder::AmrNbEncoder(AmrNbEncoder&& other) noexcept
    : wave_(std::move(other.wave_)), temporaryPath_(std::move(other.temporaryPath_)),
      amrPath_(std::move(other.amrPath_)), file_(std::move(other.file_)),
      encoder_(std::move(other.encoder_)), framesDone_(other.framesDone_),
      frameCount_(other.frameCount_), finished_(other.finished_), failure_(other.failure_) {
    // The moved-from object owns no file any more, so its end must not remove this one's.
    other.temporaryPath_.clear();
    // The moved-from object is marked finished with no path, so its destructor removes nothing.
    other.finished_ = true;
}

AmrNbEncoder::~AmrNbEncoder() {
    // Only an encode that neither completed nor failed leaves a temporary file behind. The file is
    // closed before it is removed.
    if (!finished_ && !temporaryPath_.empty()) {
        file_.reset();
        std::error_code ignored;
        std::filesystem::remove(temporaryPath_, ignored);
    }
}

platform::Result<AmrNbEncoder, AmrError> AmrNbEncoder::open(const std::string& wavePath,
                                                            const std::string& amrPath) {
    // Checks run in order of cost: library, readable WAVE, format. Only then is a file created, so
    // a refused input leaves nothing in the output folder.
    if (!available()) {
        return AmrError{AmrError::Kind::NoLibrary};
    }
    auto wave = WaveReader::open(wavePath);
    if (!wave) {
        return AmrError{AmrError::Kind::Wave, wave.error()};
    }
    WaveReader& reader = *wave;
    if (!isPcm16Mono8000(reader.format())) {
        return AmrError{AmrError::Kind::WrongFormat};
    }
    std::string temporaryPath;
    auto created = createTemporary(amrPath, temporaryPath);
    if (!created) {
        return created.error();
    }
    // The encoder takes ownership before the header is written. If that write fails, this local
    // encoder's destructor removes the temporary file, since it is neither finished nor pathless.
    AmrNbEncoder encoder(std::move(reader), temporaryPath, amrPath);
    encoder.file_.reset(*created);
    if (std::fwrite(kMagic, 1, sizeof kMagic - 1, encoder.file_.get()) != sizeof kMagic - 1) {
        return AmrError{AmrError::Kind::WriteFailed, {}, errno};
    }
    return encoder;
}

// Once failed, the encoder owns no file and no path. The stored error is returned again by every
// later encode call.
AmrEncodeStep AmrNbEncoder::fail(AmrError error) {
    file_.reset();
    std::error_code ignored;
    std::filesystem::remove(temporaryPath_, ignored);
    temporaryPath_.clear();
    finished_ = true;
    failure_ = error;
    return {false, error};
}

AmrEncodeStep AmrNbEncoder::complete() {
    // A full disk often shows only when the buffered rest is written out, so the close is
    // checked too.
    std::FILE* file = file_.release();
    if (std::fclose(file) != 0) {
        return fail({AmrError::Kind::WriteFailed, {}, errno});
    }
    std::error_code error;
    // The finished file replaces the target in one rename. If that fails, fail() removes the
    // temporary file, and the target is left as it was.
    std::filesystem::rename(temporaryPath_, amrPath_, error);
    if (error) {
        return fail({AmrError::Kind::RenameFailed, {}, error.value()});
    }
    finished_ = true;
    return {true, {}};
}

AmrEncodeStep AmrNbEncoder::encode(int maxFrames) {
    // Calls after the end repeat the outcome: success after completion, the stored error after a
    // failure.
    if (finished_) {
        if (failure_) {
            return {false, *failure_};
        }
        return {true, {}};
    }
    std::array<short, kSamplesPerFrame> samples{};
    std::array<unsigned char, kLargestFrame> frame{};
    for (int n = 0; n < maxFrames && framesDone_ < frameCount_; ++n) {
        // The last read may be shorter than a frame when the samples do not fill it.
        const auto bytes = wave_.readBytes(kSamplesPerFrame * kBytesPerSample);
        if (!bytes) {
            return fail({AmrError::Kind::Wave, WaveError::ReadFailed});
        }
        // Zeroing before each fill pads a short last frame with silence rather than the previous
        // frame's samples.
        samples.fill(0);
        const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
        // Samples are assembled little-endian: bytes 0x34, 0x12 give 0x1234, and 0xFF, 0xFF give
        // -1 through the unsigned step. An odd trailing byte is ignored by "i + 1 <".
        for (std::size_t i = 0; i + 1 < bytes->size(); i += kBytesPerSample) {
            samples[i / kBytesPerSample] =
                static_cast<short>(static_cast<std::uint16_t>(data[i] | (data[i + 1] << 8)));
        }
        const int length = encoder_->encode(samples.data(), frame.data());
        // A length beyond the 32-byte buffer would mean bytes written outside it, so it is refused
        // along with an empty frame.
        if (length <= 0 || static_cast<std::size_t>(length) > frame.size()) {
            return fail({AmrError::Kind::EncodeFailed});
        }
        if (std::fwrite(frame.data(), 1, static_cast<std::size_t>(length), file_.get()) !=
            static_cast<std::size_t>(length)) {
            return fail({AmrError::Kind::WriteFailed, {}, errno});
        }
        ++framesDone_;
    }
    // Frames remain after this batch, so the step is unfinished with no error, and the caller
    // calls again.
    if (framesDone_ < frameCount_) {
        return {false, {}};
    }
    return complete();
}

// Runs a whole encode in one call, in batches of 500 frames, until the file is complete or an
// error comes back.
AmrDone encodeAmrFile(const std::string& wavePath, const std::string& amrPath) {
    auto opened = AmrNbEncoder::open(wavePath, amrPath);
    if (!opened) {
        return opened.error();
    }
    AmrNbEncoder& encoder = *opened;
    constexpr int kFramesPerStep = 500;
    for (;;) {
        const AmrEncodeStep step = encoder.encode(kFramesPerStep);
        // The loop ends on the first error or on completion, and returns that outcome unchanged.
        if (!step.outcome || step.finished) {
            return step.outcome;
        }
    }
}

} // namespace sonvark::engine
