#pragma once

#include "settings/TypedChoices.h"

namespace sonvark::engine {

// Which of the window's bitrate, sample rate and channel boxes a format's command line reads.
// A box the format ignores is disabled in the window while that format is chosen, so that no
// choice the user makes there goes without effect; its value is kept for the next format that
// reads it. The conversion commands' tests hold this table against the command lines, so that
// the two cannot drift apart.
struct FormatBoxes {
    bool bitrate = true;
    bool sampleRate = true;
    bool channels = true;

    bool operator==(const FormatBoxes&) const = default;
};

// The boxes the format reads. A front end passes the format of its list's index
// (settings::formatAt), so that no selection stands for MP3, which reads all, as in the commands.
[[nodiscard]] FormatBoxes boxesUsedBy(settings::Format format);

} // namespace sonvark::engine
