/*
 * Decides whether an input's audio can be cut by copying its packets into files of its own kind,
 * and which extension and codec those files take. keptAudio splits the probe's console text into
 * lines, takes the demuxer names from the first "Input #0" header and the codec of the first audio
 * stream, and gives up on a real video stream. keptAudioOfKind then looks the pair up in kKinds,
 * where the first kind whose container and codec both match wins.
 */
#include "engine/ffmpeg/KeptAudio.h"

#include "base/PlainText.h"
#include "engine/ffmpeg/ConsoleLines.h"

#include <vector>

namespace sonvark::engine {

namespace {

constexpr std::string_view kInputMarker = "Input #0, ";
constexpr std::string_view kFromMarker = ", from '";
constexpr std::string_view kStreamMarker = "Stream #0:";
constexpr std::string_view kAudioMarker = ": Audio: ";
constexpr std::string_view kVideoMarker = ": Video: ";
constexpr std::string_view kAttachedPicture = "(attached pic)";

// Whether the comma-separated list of the demuxer's names holds the name.
bool namesContainer(std::string_view names, std::string_view name) {
    // Each comma-separated name is compared whole, so "mov,mp4,m4a" holds "mp4" but not "mp", and
    // empty names hold nothing.
    while (!names.empty()) {
        const size_t comma = names.find(',');
        if (names.substr(0, comma) == name) {
            return true;
        }
        if (comma == std::string_view::npos) {
            break;
        }
        names.remove_prefix(comma + 1);
    }
    return false;
}

// A kind's unused codec slots stay empty, and codecMatches never matches an empty pattern.
struct Kind {
    std::string_view container;
    std::string_view codecs[4];
    std::string_view extension;
};

// Which kinds of input can be cut by copying their audio packets into a file of the same kind.
// A codec name ending in "*" stands for every codec that starts with the rest.
constexpr Kind kKinds[] = {
    {"mp3", {"mp3"}, "mp3"},
    {"flac", {"flac"}, "flac"},
    {"ogg", {"vorbis", "opus", "flac", "speex"}, "ogg"},
    {"wav", {"pcm_*"}, "wav"},
    {"mp4", {"aac", "alac"}, "m4a"},
    {"aac", {"aac"}, "aac"},
    {"ac3", {"ac3"}, "ac3"},
    {"asf", {"wmav1", "wmav2"}, "wma"},
    {"amr", {"amr_nb"}, "amr"},
};

bool codecMatches(std::string_view pattern, std::string_view codec) {
    if (pattern.ends_with('*')) {
        // For example, "pcm_*" matches "pcm_s24le" through its prefix "pcm_".
        return codec.starts_with(pattern.substr(0, pattern.size() - 1));
    }
    // The empty test keeps a kind's unused slots from matching an empty codec name.
    return !pattern.empty() && pattern == codec;
}

} // namespace

bool isLosslessCodec(std::string_view codec) {
    return codec == "flac" || codec.starts_with("pcm_");
}

std::optional<KeptAudio> keptAudio(std::string_view probeText) {
    ConsoleLines splitter;
    // takeRest adds a last line that no line end followed, so a probe text without a final new
    // line is still read whole.
    std::vector<std::string> lines = splitter.add(probeText);
    if (auto rest = splitter.takeRest()) {
        lines.push_back(std::move(*rest));
    }
    std::optional<std::string> containers;
    std::optional<std::string> audioCodec;
    for (const std::string& whole : lines) {
        const std::string_view line = trimmed(whole);
        // Only the first input header sets the names. If its line lacks ", from '", no names are
        // taken, and a later header line may still set them.
        if (!containers && line.starts_with(kInputMarker)) {
            const std::string_view names = line.substr(kInputMarker.size());
            const size_t from = names.find(kFromMarker);
            if (from != std::string_view::npos) {
                containers = std::string(names.substr(0, from));
            }
            continue;
        }
        // Only the input's own stream lines count, and only once its header has begun.
        if (!containers || !line.starts_with(kStreamMarker)) {
            continue;
        }
        // A stream line marked "(attached pic)" is a cover picture and is passed over.
        if (const size_t video = line.find(kVideoMarker); video != std::string_view::npos) {
            if (line.find(kAttachedPicture) == std::string_view::npos) {
                return std::nullopt; // a video file's audio is converted
            }
            continue;
        }
        const size_t audio = line.find(kAudioMarker);
        // Only the first audio stream's codec is kept; later audio streams do not change it.
        if (audio != std::string_view::npos && !audioCodec) {
            std::string_view codec = line.substr(audio + kAudioMarker.size());
            // The codec ends at the first space or comma, so "mp3 (mp3float), 44100 Hz" gives
            // "mp3".
            codec = codec.substr(0, codec.find_first_of(" ,"));
            audioCodec = std::string(codec);
        }
    }
    if (!containers || !audioCodec) {
        return std::nullopt;
    }
    return keptAudioOfKind(*containers, *audioCodec);
}

std::optional<KeptAudio> keptAudioOfKind(std::string_view containers, std::string_view codec) {
    // Kinds are tried in table order, so a demuxer list that names several kinds gets the first
    // one whose codec matches.
    for (const Kind& kind : kKinds) {
        if (!namesContainer(containers, kind.container)) {
            continue;
        }
        for (const std::string_view pattern : kind.codecs) {
            if (codecMatches(pattern, codec)) {
                return KeptAudio{std::string(kind.extension), std::string(codec)};
            }
        }
    }
    return std::nullopt;
}

} // namespace sonvark::engine
