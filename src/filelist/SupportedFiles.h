#pragma once

#include <array>
#include <string>
#include <string_view>

namespace sonvark::filelist {

// A kind of file the program converts, as the open dialog names it, and its extension.
struct MediaKind {
    std::string_view description;
    std::string_view extension; // without the dot, lower case
};

// The open dialog's formats in their order. The command line takes the same list for the files
// it picks out of a folder.
inline constexpr std::array<MediaKind, 16> kMediaKinds = {{
    {"MP3 Audio", "mp3"},
    {"WAVE Files", "wav"},
    {"WMA Audio", "wma"},
    {"FLAC Files", "flac"},
    {"AAC Files", "aac"},
    {"AC3 Files", "ac3"},
    {"OGG Files", "ogg"},
    {"MPEG4 Files", "mp4"},
    {"AVI Files", "avi"},
    {"MPG Files", "mpg"},
    {"WMV Files", "wmv"},
    {"Flash Video", "flv"},
    {"QuickTime Format", "mov"},
    {"DVD VOB", "vob"},
    {"Real Video", "rm"},
    {"3GP Video", "3gp"},
}};

inline constexpr const char* kAllSupportedFiles = "All supported files";

// The open dialog's filter, description and pattern pairs parted by "|": first the patterns of
// every format of kMediaKinds at once (those only), then each of them by itself, and last every
// file.
[[nodiscard]] std::string mediaFilter();

// Whether the name ends in the extension of one of kMediaKinds, in any case ("Track.MP3"),
// blanks after it left aside.
[[nodiscard]] bool hasSupportedExtension(std::string_view name);

} // namespace sonvark::filelist
