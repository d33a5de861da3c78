#pragma once

#include "settings/TypedChoices.h"

#include <span>
#include <string>
#include <string_view>

// Where the pieces keep the input's own sample rate and channel count, the format's encoder
// still has to take them: this says what a file's pieces get instead when it cannot.
namespace sonvark::engine {

// What the encoder behind a format takes, as FFmpeg 5.1's encoders state it.
struct EncoderLimits {
    // The rates it takes in Hz; when empty, any rate up to highestRate.
    std::span<const int> rates;
    int highestRate = 0;  // 0: no limit
    int mostChannels = 0; // 0: no limit
};

// The limits of the encoder of the format's pieces.
[[nodiscard]] EncoderLimits encoderLimits(settings::Format format);

// The rate and channel count a file's pieces are brought to, and what the file's line says
// about it.
struct SourceFit {
    int rateHz = 0;   // 0 keeps the input's rate
    int channels = 0; // 0 keeps the input's channel count
    std::string note;

    bool operator==(const SourceFit&) const = default;
};

// The input's rate and channel count (0 where not known) held against the encoder of the
// chosen format, wherever the pieces take them from the input: for "As the source", and for
// the formats whose rate or channels no box sets. A rate the encoder cannot take becomes the
// nearest it can, more channels than it takes become the most it takes. AMR has its
// own fixed rate and channels, and the original audio keeps everything.
[[nodiscard]] SourceFit fitToEncoder(const settings::TypedChoices& audio, int sourceRateHz,
                                     int sourceChannels);

// The sample rate and channel count of an input as the probe's console text shows them on its
// first audio stream ("Stream #0:0: Audio: pcm_s16le ..., 22050 Hz, mono, s16, ..."); 0 for
// what it does not show or names in a way not known here.
struct SourceShape {
    int rateHz = 0;
    int channels = 0;

    bool operator==(const SourceShape&) const = default;
};
[[nodiscard]] SourceShape sourceShape(std::string_view probeText);

} // namespace sonvark::engine
