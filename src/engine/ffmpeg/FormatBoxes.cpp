#include "engine/ffmpeg/FormatBoxes.h"

#include "settings/SettingLists.h"

#include <array>

namespace sonvark::engine {

namespace {

// In the order of the format list: MP3, WMA, OGG, WAV, FLAC, AC3, AAC, AMR, MPG, Original. OGG
// and AMR have fixed channels (and AMR a fixed rate and bitrate) of their own; AAC takes the
// bitrate alone; the original audio keeps all three as the input has them.
constexpr std::array<FormatBoxes, settings::kFormats.size()> kBoxes = {{
    {true, true, true},
    {false, false, false},
    {false, false, false},
    {false, false, false},
    {false, false, false},
    {false, false, false},
    {true, false, false},
    {false, false, false},
    {true, true, true},
    {false, false, false},
}};

} // namespace

FormatBoxes boxesUsedBy(int formatIndex) {
    if (formatIndex < 0 || static_cast<size_t>(formatIndex) >= kBoxes.size()) {
        formatIndex = 0;
    }
    return kBoxes[static_cast<size_t>(formatIndex)];
}

} // namespace sonvark::engine
