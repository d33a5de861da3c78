#pragma once

#include "settings/OptionValues.h"

#include <array>
#include <cstdint>
#include <string_view>

// The fixed items of the main window's drop-down lists. Settings files store indices into them.
namespace sonvark::settings {

inline constexpr std::array<std::string_view, 12> kBitrates = {
    "32", "48", "56", "64", "80", "96", "112", "128", "192", "224", "256", "320"};

// Item 6 was 12050 Hz once; FFmpeg's MP3 and MP2 encoders refuse that rate, so the item is
// 12000 Hz. Its index is unchanged so that stored settings keep their meaning.
// "As the source" keeps the input's own rate or channel count. It comes last in both lists, so
// that the stored indices of the others keep their meaning.
inline constexpr std::array<std::string_view, 9> kSampleRates = {
    "48000", "44100", "32000", "24000", "22050", "16000", "12000", "8000", "As the source"};

inline constexpr std::array<std::string_view, 3> kChannels = {"Mono", "Stereo", "As the source"};

inline constexpr int kSourceRate = 8;
inline constexpr int kSourceChannels = 2;
static_assert(kSampleRates[kSourceRate] == "As the source" &&
              kSampleRates.size() == kSourceRate + 1);
static_assert(kChannels[kSourceChannels] == "As the source" &&
              kChannels.size() == kSourceChannels + 1);

// The original audio comes last, so that the stored indices of the others keep their meaning.
inline constexpr std::array<std::string_view, 10> kFormats = {
    "MP3", "WMA", "OGG", "WAV", "FLAC", "AC3", "AAC", "AMR", "MPG", "Original (no re-encoding)"};

// The pieces keep the input's audio stream as it is, in the input's own kind of file.
inline constexpr int kOriginalFormat = 9;
static_assert(kFormats[kOriginalFormat].starts_with("Original"));

// Chapters and Whole file come after the units of time, so that the stored indices of those
// keep their meaning. Chapters makes the length "every N chapters"; Whole file needs none.
inline constexpr std::array<std::string_view, 5> kUnits = {"Seconds", "Minutes", "Hours",
                                                           "Chapters", "Whole file"};
inline constexpr int kChaptersUnit = 3;
inline constexpr int kWholeFileUnit = 4;
static_assert(kUnits[kChaptersUnit] == "Chapters" && kUnits[kWholeFileUnit] == "Whole file");

// Indexed by the stored values kSoundReminderOn and kSoundReminderOff.
inline constexpr std::array<std::string_view, 2> kSoundReminder = {"ON", "OFF"};
static_assert(kSoundReminder[kSoundReminderOn] == "ON" &&
              kSoundReminder[kSoundReminderOff] == "OFF");

// The options dialog's list of what becomes of a file's pieces already in the output folder, in
// its order, each entry with the value options.ini stores for it. The stored values are not the
// places in the list, so a dialog looks an entry up by its value.
struct ExistingSetEntry {
    std::string_view caption;
    std::int16_t value;
};
inline constexpr std::array<ExistingSetEntry, 3> kExistingSetEntries = {
    {{"Ask", kExistingAsk}, {"Replace", kExistingReplace}, {"Keep both", kExistingKeep}}};

} // namespace sonvark::settings
