#pragma once

#include "settings/OptionValues.h"
#include "engine/ConsoleLines.h"
#include "engine/RunView.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace sonvark::engine {

// Turns the conversion's console text into the bar and the percentage. The position is the
// latest "time=" the converter printed; the total is TotalSeconds, found by the probe, or the
// music cutter's duration, or the "Duration: " of the conversion's own text.
class ProgressReader {
public:
    ProgressReader(RunView& view, const settings::OptionValues& options,
                   std::int32_t& totalSeconds);

    // A new conversion begins: an unfinished line of the previous one is forgotten.
    void begin();

    // One piece of the conversion's output, as the runner delivers it. The display changes
    // only when the piece completes a line with a readable "time=".
    void read(std::string_view piece);

    // The conversion has ended: its last line is read even when no line end followed it.
    void finish();

private:
    void readLine(std::string_view line);
    void show(std::int32_t position);

    RunView& view_;
    const settings::OptionValues& options_;
    std::int32_t& totalSeconds_;
    ConsoleLines lines_;
    std::optional<std::int32_t> position_;
};

} // namespace sonvark::engine
