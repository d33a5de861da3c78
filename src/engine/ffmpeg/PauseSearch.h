#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace sonvark::engine {

// A stretch of the input that is quiet enough to cut in, in milliseconds from its start.
struct Pause {
    std::int64_t startMilliseconds = 0;
    std::int64_t endMilliseconds = 0;

    bool operator==(const Pause&) const = default;
};

// The levels, in dB below full scale, that the pause search listens at, all in one pass over
// the input. Which of them counts is known only once the pass has measured the input's
// loudness, so each gets its own detector; they cost little next to the decoding.
inline constexpr std::array<int, 14> kPauseThresholds = {-25, -30, -35, -40, -45, -50, -55,
                                                         -60, -65, -70, -75, -80, -85, -90};

// How much quieter than the input's typical loudness a pause is, in level (power), as the
// loudness itself is measured.
inline constexpr double kPauseDepthDecibels = 30;

// The detectors compare each sample's peak, not a level: the background noise of a pause
// (room tone, hiss) has peaks about 11 dB above its level, so a detector this much louder than
// the pause's level is the one that takes it for quiet.
inline constexpr double kNoisePeakOverLevelDecibels = 11;

// The shortest stretch that counts as a pause: shorter gaps are the ones between syllables.
inline constexpr std::int64_t kShortestPauseMilliseconds = 300;

// What the pause search printed: the integrated loudness of the input, and the quiet stretches
// each detector found.
struct PauseSearchText {
    std::optional<double> loudness; // LUFS
    std::array<std::vector<Pause>, kPauseThresholds.size()> pauses;
};

// Reads the console text of the pause search. A stretch still quiet when the input ends, whose
// end the detector did not print, ends at the duration. Lines that echo a file name are not
// read, so a name cannot fake a pause.
[[nodiscard]] PauseSearchText readPauseSearch(std::string_view text, std::int64_t durationMs);

// The texts of a search made in two parts side by side, the second from `secondStart` to the
// end (its times counted from there), as one search of the whole input. The loudness is the
// mean of the parts' loudness by power, weighted by their lengths, which is within a fraction of
// a decibel of the whole input's own for speech; a pause that runs over the seam is one pause.
// Without both parts' loudness there is none, as for a search that did not run through.
[[nodiscard]] PauseSearchText joinedSearch(const PauseSearchText& first,
                                           const PauseSearchText& second, std::int64_t secondStart,
                                           std::int64_t durationMs);

// The detector's threshold for an input of this loudness: the loudest one at least
// kPauseDepthDecibels below it in level, which for the peaks it compares is
// kNoisePeakOverLevelDecibels less (the quietest one for an input quieter than they all allow).
[[nodiscard]] int pauseThresholdFor(double loudness);

// The pauses of the input: those of the detector at the threshold its loudness calls for.
// Nothing when the text holds no loudness, which means that the search did not run through.
[[nodiscard]] std::optional<std::vector<Pause>> pausesIn(const PauseSearchText& text);

} // namespace sonvark::engine
