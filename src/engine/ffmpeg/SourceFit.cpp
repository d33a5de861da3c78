#include "engine/ffmpeg/SourceFit.h"

#include "engine/ffmpeg/FormatBoxes.h"
#include "settings/SettingLists.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>

namespace sonvark::engine {

namespace {

// The encoders FFmpeg 5.1 writes each format with, and what they take, as
// "ffmpeg -h encoder=<name>" lists it and as their set-up refuses it:
//   MP3  libmp3lame  the MPEG-1, MPEG-2 and MPEG-2.5 rates; mono or stereo
//   MPG  mp2         the MPEG-1 and MPEG-2 rates; mono or stereo
//   WMA  wmav1       any rate up to 48000 Hz ("sample rate is too high"); at most 2 channels
//   AC3  ac3         48000, 44100 and 32000 Hz; up to 5.1, so 6 channels
//   AAC  aac         the thirteen MPEG-4 rates from 7350 to 96000 Hz; up to 8 channels
//   OGG  libvorbis   any rate; up to 8 channels
//   FLAC flac        any rate up to 655350 Hz; up to 8 channels
//   WAV  pcm_s16le   anything
constexpr std::array<int, 9> kMp3Rates = {8000,  11025, 12000, 16000, 22050,
                                          24000, 32000, 44100, 48000};
constexpr std::array<int, 6> kMp2Rates = {16000, 22050, 24000, 32000, 44100, 48000};
constexpr std::array<int, 3> kAc3Rates = {32000, 44100, 48000};
constexpr std::array<int, 13> kAacRates = {7350,  8000,  11025, 12000, 16000, 22050, 24000,
                                           32000, 44100, 48000, 64000, 88200, 96000};

// The rate the encoder takes that lies nearest the input's; the higher one of two as near.
int nearestRate(const EncoderLimits& limits, int rate) {
    if (limits.rates.empty()) {
        return limits.highestRate != 0 && rate > limits.highestRate ? limits.highestRate : rate;
    }
    int nearest = limits.rates.front();
    for (const int candidate : limits.rates) {
        if (std::abs(candidate - rate) <= std::abs(nearest - rate)) {
            nearest = candidate;
        }
    }
    return nearest;
}

// A whole number that is the whole text; 0 for anything else.
int wholeNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0 ? value : 0;
}

// The channel count of a layout as the converter names it: "mono", "stereo", "5.1(side)",
// "6 channels", "quad", ...
int channelsOfLayout(std::string_view layout) {
    layout = layout.substr(0, layout.find('('));
    struct Named {
        std::string_view name;
        int channels;
    };
    constexpr Named kNamed[] = {{"mono", 1},          {"stereo", 2},    {"downmix", 2},
                                {"quad", 4},          {"hexagonal", 6}, {"octagonal", 8},
                                {"hexadecagonal", 16}};
    for (const Named& named : kNamed) {
        if (layout == named.name) {
            return named.channels;
        }
    }
    if (layout.ends_with(" channels")) {
        return wholeNumber(layout.substr(0, layout.size() - 9));
    }
    // "5.1" is five channels and one low-frequency channel.
    if (const size_t dot = layout.find('.'); dot != std::string_view::npos) {
        const std::string_view low = layout.substr(dot + 1);
        const int main = wholeNumber(layout.substr(0, dot));
        const int lowCount = low == "0" ? 0 : wholeNumber(low);
        return main > 0 && (lowCount > 0 || low == "0") ? main + lowCount : 0;
    }
    return 0;
}

std::string formatName(settings::Format format) {
    return std::string(settings::kFormats[static_cast<size_t>(format)]);
}

} // namespace

EncoderLimits encoderLimits(settings::Format format) {
    using settings::Format;
    switch (format) {
    case Format::mp3:
    case Format::original: // MP3 for an input whose audio cannot be kept
        return {kMp3Rates, 0, 2};
    case Format::mpg:
        return {kMp2Rates, 0, 2};
    case Format::wma:
        return {{}, 48000, 2};
    case Format::ac3:
        return {kAc3Rates, 0, 6};
    case Format::aac:
        return {kAacRates, 0, 8};
    case Format::ogg:
        return {{}, 0, 8};
    case Format::flac:
        return {{}, 655350, 8};
    case Format::amr:
        return {{}, 8000, 1};
    case Format::wav:
        break;
    }
    return {};
}

SourceFit fitToEncoder(const settings::TypedChoices& audio, int sourceRateHz, int sourceChannels) {
    using settings::Format;
    SourceFit fit;
    if (audio.format == Format::amr || audio.format == Format::original) {
        return fit;
    }
    const FormatBoxes boxes = boxesUsedBy(audio.format);
    const EncoderLimits limits = encoderLimits(audio.format);
    const bool keepsRate = !boxes.sampleRate || audio.rateHz == settings::kFromSource;
    const bool keepsChannels = !boxes.channels || audio.channels == settings::kFromSource;
    const std::string name = formatName(audio.format);
    if (keepsRate && sourceRateHz > 0) {
        if (const int nearest = nearestRate(limits, sourceRateHz); nearest != sourceRateHz) {
            fit.rateHz = nearest;
            fit.note = name + " cannot take its " + std::to_string(sourceRateHz) +
                       " Hz, so its pieces have " + std::to_string(nearest) + " Hz.";
        }
    }
    // The most the encoder takes is the nearest count to the input's: AC3 keeps 5.1 of a 7.1
    // input, and the encoders of two channels get stereo.
    if (keepsChannels && limits.mostChannels != 0 && sourceChannels > limits.mostChannels) {
        fit.channels = limits.mostChannels;
        fit.note += std::string(fit.note.empty() ? "" : " ") + name + " cannot take its " +
                    std::to_string(sourceChannels) + " channels, so its pieces have " +
                    std::to_string(fit.channels) + ".";
    }
    return fit;
}

SourceShape sourceShape(std::string_view probeText) {
    constexpr std::string_view kAudio = ": Audio: ";
    constexpr std::string_view kHertz = " Hz, ";
    SourceShape shape;
    const size_t audio = probeText.find(kAudio);
    if (audio == std::string_view::npos) {
        return shape;
    }
    std::string_view line = probeText.substr(audio + kAudio.size());
    line = line.substr(0, line.find_first_of("\r\n"));
    const size_t hertz = line.find(kHertz);
    if (hertz == std::string_view::npos) {
        return shape;
    }
    const size_t comma = line.rfind(", ", hertz);
    if (comma != std::string_view::npos) {
        shape.rateHz = wholeNumber(line.substr(comma + 2, hertz - comma - 2));
    }
    std::string_view layout = line.substr(hertz + kHertz.size());
    shape.channels = channelsOfLayout(layout.substr(0, layout.find(',')));
    return shape;
}

} // namespace sonvark::engine
