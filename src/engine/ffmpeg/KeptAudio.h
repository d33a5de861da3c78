#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sonvark::engine {

// What pieces that keep the input's audio are: the extension of the input's own kind, and its
// audio codec as the converter names it ("mp3", "flac", "pcm_s24le", ...).
struct KeptAudio {
    std::string extension;
    std::string codec;

    bool operator==(const KeptAudio&) const = default;
};

// Whether the codec is lossless, so that its audio comes out of a decode and an encode with the
// same codec sample for sample as it went in.
[[nodiscard]] bool isLosslessCodec(std::string_view codec);

// The kind of pieces that keep the input's audio stream as it is, read from the probe's
// console text ("Input #0, mp3, from ...", "Stream #0:0: Audio: mp3 ..."): ".mp3" from MP3,
// ".flac" from FLAC, ".m4a" for AAC or ALAC in an MP4 file, ".ogg", ".wav", ".aac", ".ac3",
// ".wma" and ".amr" from their own kind. Nothing when the audio cannot be cut into pieces of the
// input's own kind without re-encoding: a file that holds a video (a still cover picture does not
// count), a container or codec outside that list, or a text the probe did not finish.
[[nodiscard]] std::optional<KeptAudio> keptAudio(std::string_view probeText);

// The same for an input of an audio-only file whose demuxer names ("mov,mp4,m4a,3gp,3g2,mj2")
// and first audio codec are known.
[[nodiscard]] std::optional<KeptAudio> keptAudioOfKind(std::string_view containers,
                                                       std::string_view codec);

} // namespace sonvark::engine
