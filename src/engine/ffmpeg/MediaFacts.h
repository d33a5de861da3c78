#pragma once

#include "engine/ffmpeg/KeptAudio.h"
#include "engine/ffmpeg/MediaChapter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// What a file's pieces are planned and chosen by, read from the file itself: the facts the
// converter's probe ("conv -i") prints in its header.
struct MediaFacts {
    // The duration as the probe prints it ("00:03:25.47", whole centiseconds), in whole
    // seconds (halves to the even neighbour) and in milliseconds, as the probe's readers give
    // them; nothing when the probe would print "N/A".
    std::optional<std::string> durationText;
    std::optional<std::int32_t> durationSeconds;
    std::optional<std::int64_t> durationMilliseconds;
    // The demuxer's names as "Input #0, <names>, from" shows them ("mov,mp4,m4a,3gp,3g2,mj2").
    std::string containers;
    // The first audio stream: its codec as the converter names it ("mp3", "pcm_s16le"), its
    // sample rate and channel count; an empty codec when the file has no audio stream.
    std::string audioCodec;
    int sampleRate = 0;
    int channels = 0;
    // Whether a stream holds a video, a still cover picture not counted.
    bool hasVideo = false;
    // The file's own chapters, as the probe lists them; empty when it has none.
    std::vector<MediaChapter> chapters;

    bool operator==(const MediaFacts&) const = default;
};

// The duration fields from the container's duration in microseconds, rounded to centiseconds
// as the converter prints it.
void setDuration(MediaFacts& facts, std::optional<std::int64_t> microseconds);

// The kind of pieces that keep the input's audio, by the same rules as keptAudio reads them
// from the probe's text.
[[nodiscard]] std::optional<KeptAudio> keptAudio(const MediaFacts& facts);

} // namespace sonvark::engine
