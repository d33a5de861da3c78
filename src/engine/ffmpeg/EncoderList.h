#pragma once

#include <string_view>

namespace sonvark::engine {

// Whether the converter's list of encoders (what "conv -encoders" prints) holds an audio
// encoder for AMR narrowband: one named libopencore_amrnb or amr_nb, or any audio encoder of
// the codec amr_nb. Only the table of encoders counts, one encoder a line of flags, name and
// description; the legend above it, the build's banner and an AMR wideband encoder do not.
[[nodiscard]] bool listsAmrNbEncoder(std::string_view encoderList);

} // namespace sonvark::engine
