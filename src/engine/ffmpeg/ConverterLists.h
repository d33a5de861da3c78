#pragma once

#include <string_view>

namespace sonvark::engine {

// Whether the converter's list of encoders (what "conv -encoders" prints) holds an audio
// encoder for AMR narrowband: one named libopencore_amrnb or amr_nb, or any audio encoder of
// the codec amr_nb. Only the table of encoders counts, one encoder a line of flags, name and
// description; the legend above it, the build's banner and an AMR wideband encoder do not.
[[nodiscard]] bool listsAmrNbEncoder(std::string_view encoderList);

// Whether the converter's list of filters (what "conv -filters" prints) holds the filter of
// that name. Only the table counts, one filter a line of flags, name, kinds of its inputs and
// outputs ("A->N") and description; the legend and a filter whose name only begins with the
// one asked for do not.
[[nodiscard]] bool listsFilter(std::string_view filterList, std::string_view name);

} // namespace sonvark::engine
