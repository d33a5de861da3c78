#include "engine/ffmpeg/FormatBoxes.h"

namespace sonvark::engine {

// AMR has a fixed rate, bitrate and channel count of its own; OGG takes the channels alone, and
// AAC the bitrate alone; the original audio keeps all three as the input has them.
FormatBoxes boxesUsedBy(settings::Format format) {
    using settings::Format;
    switch (format) {
    case Format::mp3:
    case Format::mpg:
        return {true, true, true};
    case Format::aac:
        return {true, false, false};
    case Format::ogg:
        return {false, false, true};
    case Format::wma:
    case Format::wav:
    case Format::flac:
    case Format::ac3:
    case Format::amr:
    case Format::original:
        break;
    }
    return {false, false, false};
}

} // namespace sonvark::engine
