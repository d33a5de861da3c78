#include "engine/ffmpeg/MediaFacts.h"

#include "engine/ffmpeg/TimeText.h"

#include <cstdio>
#include <limits>

namespace sonvark::engine {

void setDuration(MediaFacts& facts, std::optional<std::int64_t> microseconds) {
    facts.durationText.reset();
    facts.durationSeconds.reset();
    facts.durationMilliseconds.reset();
    if (!microseconds || *microseconds < 0) {
        return;
    }
    // The converter adds half a centisecond before it cuts the digits off, unless that would
    // overflow.
    std::int64_t rounded = *microseconds;
    if (rounded <= std::numeric_limits<std::int64_t>::max() - 5000) {
        rounded += 5000;
    }
    const std::int64_t seconds = rounded / 1000000;
    const std::int64_t centiseconds = rounded % 1000000 / 10000;
    char text[48];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%02lld",
                  static_cast<long long>(seconds / 3600), static_cast<long long>(seconds / 60 % 60),
                  static_cast<long long>(seconds % 60), static_cast<long long>(centiseconds));
    // Read back with the probe's own readers, so that both paths give the same figures. A
    // duration beyond what they read (hundreds of millions of hours, from a damaged header) is
    // no duration on either path.
    facts.durationMilliseconds = readTimeMilliseconds(text);
    if (facts.durationMilliseconds) {
        facts.durationText = text;
        facts.durationSeconds = readTimeText(text);
    }
}

std::optional<KeptAudio> keptAudio(const MediaFacts& facts) {
    if (facts.hasVideo || facts.audioCodec.empty() || facts.containers.empty()) {
        return std::nullopt;
    }
    return keptAudioOfKind(facts.containers, facts.audioCodec);
}

} // namespace sonvark::engine
