#pragma once

#include "engine/ffmpeg/ConsoleLines.h"
#include "settings/OptionValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace sonvark::engine {

// How far the conversion of a file has come: the share done, 0 to 1, and the text under the
// bar ("49.7%").
struct Progress {
    double fraction = 0;
    std::string caption;

    bool operator==(const Progress&) const = default;
};

// Turns the conversion's console text into the progress shown. The position is the latest
// "time=" the converter printed; the total is TotalSeconds, found by the probe, or the music
// cutter's duration, or the "Duration: " of the conversion's own text. It only parses: the
// caller shows what it gives.
class ProgressReader {
public:
    ProgressReader(const settings::OptionValues& options, std::int32_t& totalSeconds);

    // A new conversion begins: an unfinished line of the previous one is forgotten. A piece
    // that is encoded on its own prints times from its own start; the piece's place in the
    // file (whole seconds from the file's start) and its length, when it has one, turn them
    // into the file's position, so that the bar covers the whole file and never goes back
    // from one piece to the next.
    void begin(std::int32_t offsetSeconds = 0,
               std::optional<std::int32_t> lengthSeconds = std::nullopt);

    // One piece of the conversion's output, as the runner delivers it. Something comes back
    // only when the piece completes a line with a readable "time=".
    [[nodiscard]] std::optional<Progress> read(std::string_view piece);

    // The conversion has ended: its last line is read even when no line end followed it.
    [[nodiscard]] std::optional<Progress> finish();

private:
    void readLine(std::string_view line);
    [[nodiscard]] std::int32_t inFile(std::int32_t time) const;
    [[nodiscard]] Progress progressAt(std::int32_t position) const;
    [[nodiscard]] std::optional<Progress> latest() const;

    const settings::OptionValues& options_;
    std::int32_t& totalSeconds_;
    ConsoleLines lines_;
    std::optional<std::int32_t> position_;
    std::int32_t offsetSeconds_ = 0;
    std::optional<std::int32_t> lengthSeconds_;
};

} // namespace sonvark::engine
