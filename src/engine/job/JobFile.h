#pragma once

#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/ffmpeg/DurationReader.h"
#include "engine/ffmpeg/ProgressReader.h"
#include "engine/plan/ChapterPlan.h"
#include "engine/plan/PieceCheck.h"
#include "settings/OptionValues.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::engine {

// What every stage of one file reads or adds to: the file's settings, what the probe found,
// the readers of the converter's text, the pieces the file writes and what its report adds.
// Whatever only one stage needs lives in that stage. The readers keep a reference to
// totalSeconds, so a file is never copied or moved.
struct JobFile {
    JobFile(const settings::OptionValues& options, ConverterSettings converterSettings,
            PieceLength length)
        : settings(std::move(converterSettings)), pieceLength(length), durationReader(totalSeconds),
          progressReader(options, totalSeconds) {}
    JobFile(const JobFile&) = delete;
    JobFile& operator=(const JobFile&) = delete;

    const std::string& input() const { return settings.input; }

    // Whether the pieces are AMR that must be encoded: pieces that keep an AMR input's audio
    // need no encoder at all. Known once the conversion has begun.
    bool encodesAmr() const { return extension == "amr" && !keepsOriginalAudio(settings); }

    ConverterSettings settings;
    PieceLength pieceLength;
    // The input's sample rate and channel count as the probe read them, 0 where not known.
    int sourceRateHz = 0;
    int sourceChannels = 0;
    // The duration in whole seconds, 0 while none is known.
    std::int32_t totalSeconds = 0;
    DurationReader durationReader;
    ProgressReader progressReader;
    // The file's own chapters, as the probe found them; empty when it has none.
    std::vector<Chapter> chapters;
    // The pieces being written, and where and under which extension; set when the file's
    // conversion begins, and the pattern is reserved for them from then on.
    std::optional<PieceCheck> pieces;
    std::string pieceFolder;
    std::string extension;
    // What the file's report adds to its outcome: that it was converted rather than kept, or
    // cut at fixed lengths after all.
    std::string note;
    // The share of the file done, as the run's bar counts it while files run side by side.
    double fraction = 0;
};

} // namespace sonvark::engine
