// Feeds arbitrary console text to the readers of the converter's output, cut into pieces at
// points the fuzzer chooses, as the console runner hands it over. The promises checked: the
// lines, the duration, the progress shown and the last error line do not depend on where the
// text was cut; no line holds a line end; the caption under the bar ends with "%" and has at
// most five characters; the bar stays within its length; times written as the converter
// writes them are read exactly.

#include "FuzzCheck.h"

#include "engine/MovingBar.h"
#include "engine/ProgressCaption.h"
#include "engine/ffmpeg/ConsoleLines.h"
#include "engine/ffmpeg/DurationReader.h"
#include "engine/ffmpeg/LastErrorLine.h"
#include "engine/ffmpeg/ProgressReader.h"
#include "engine/ffmpeg/TimeText.h"
#include "settings/OptionValues.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace sonvark;
using namespace sonvark::engine;

// Records the progress display and checks every value the reader gives.
class RecordingView {
public:
    void show(const std::optional<Progress>& progress) {
        if (!progress) {
            return;
        }
        const std::string& text = progress->caption;
        FUZZ_CHECK(text.ends_with('%'), text);
        FUZZ_CHECK(text.size() >= 2 && text.size() <= 5, text);
        const double shown = std::strtod(text.c_str(), nullptr);
        FUZZ_CHECK(shown >= 0 && shown <= 100, text);
        FUZZ_CHECK(progress->fraction >= 0 && progress->fraction <= 1,
                   std::to_string(progress->fraction));
        caption = text;
        ++captionUpdates;
        bar = barWidthFor(progress->fraction);
    }

    std::string caption;
    int bar = -1;
    int captionUpdates = 0;
};

std::vector<std::string_view> cutIntoPieces(std::string_view text,
                                            const std::vector<size_t>& lengths) {
    std::vector<std::string_view> pieces;
    for (const size_t length : lengths) {
        const size_t taken = std::min(length, text.size());
        pieces.push_back(text.substr(0, taken));
        text.remove_prefix(taken);
    }
    pieces.push_back(text);
    return pieces;
}

// The lines of the text as the readers must see them: cut at every CR and LF, empty ones left
// out, overlong ones passed on in parts of 64 KiB.
std::vector<std::string> expectedLines(std::string_view text) {
    constexpr size_t kLongestLine = 64 * 1024;
    std::vector<std::string> lines;
    std::string current;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            if (!current.empty()) {
                lines.push_back(current);
            }
            current.clear();
            continue;
        }
        current += c;
        if (current.size() == kLongestLine) {
            lines.push_back(current);
            current.clear();
        }
    }
    if (!current.empty()) {
        lines.push_back(current);
    }
    return lines;
}

std::vector<std::string> linesFromPieces(const std::vector<std::string_view>& pieces) {
    ConsoleLines reader;
    std::vector<std::string> lines;
    for (const std::string_view piece : pieces) {
        for (std::string& line : reader.add(piece)) {
            FUZZ_CHECK(!line.empty());
            FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos, line);
            lines.push_back(std::move(line));
        }
    }
    if (auto rest = reader.takeRest()) {
        lines.push_back(std::move(*rest));
    }
    FUZZ_CHECK(!reader.takeRest().has_value(), "the unfinished line was taken twice");
    return lines;
}

void checkLines(std::string_view text, const std::vector<std::string_view>& pieces) {
    const std::vector<std::string> expected = expectedLines(text);
    FUZZ_CHECK(linesFromPieces(pieces) == expected, text);

    // A cleared reader forgets the unfinished line.
    ConsoleLines reader;
    reader.add(text);
    reader.clear();
    FUZZ_CHECK(!reader.takeRest().has_value());
}

std::int32_t probeDuration(const std::vector<std::string_view>& pieces, std::string_view leftover) {
    std::int32_t totalSeconds = 0;
    DurationReader reader(totalSeconds);
    // The unfinished line of an earlier probe must not reach this one.
    reader.read(leftover);
    reader.begin();
    for (const std::string_view piece : pieces) {
        reader.read(piece);
    }
    reader.finish();
    return totalSeconds;
}

void checkDuration(std::string_view text, const std::vector<std::string_view>& pieces) {
    // The first duration found that is not zero is the file's.
    std::int32_t expected = 0;
    for (const std::string& line : expectedLines(text)) {
        if (expected != 0) {
            break;
        }
        if (const auto seconds = durationInLine(line)) {
            expected = *seconds;
        }
    }
    FUZZ_CHECK(probeDuration({text}, "") == expected, text);
    FUZZ_CHECK(probeDuration(pieces, "Duration: 00:00:07.00") == expected, text);
}

struct ProgressOutcome {
    std::string caption;
    int bar = -1;
    int captionUpdates = 0;
    std::int32_t totalSeconds = 0;
};

ProgressOutcome showProgress(const std::vector<std::string_view>& pieces,
                             const settings::OptionValues& options, std::int32_t totalSeconds,
                             std::string_view leftover) {
    RecordingView view;
    ProgressReader reader(options, totalSeconds);
    // The unfinished line of an earlier conversion must not reach this one.
    (void)reader.read(leftover);
    reader.begin();
    for (const std::string_view piece : pieces) {
        view.show(reader.read(piece));
    }
    view.show(reader.finish());
    FUZZ_CHECK(view.captionUpdates <= static_cast<int>(pieces.size()) + 1);
    if (view.caption == "100%") {
        FUZZ_CHECK(view.bar == kFullBarWidth, std::to_string(view.bar));
    }
    return {view.caption, view.bar, view.captionUpdates, totalSeconds};
}

void checkProgress(std::string_view text, const std::vector<std::string_view>& pieces,
                   const settings::OptionValues& options, std::int32_t totalSeconds) {
    const ProgressOutcome whole = showProgress({text}, options, totalSeconds, "");
    const ProgressOutcome cut =
        showProgress(pieces, options, totalSeconds, "frame=1 time=00:00:09.00");
    FUZZ_CHECK(whole.totalSeconds == cut.totalSeconds, text);
    // Where the text was cut decides how often the display changes, never what it ends with;
    // unless the total itself is found half-way, when an earlier piece is shown against the
    // total as it was then.
    const bool totalFixed = totalSeconds != 0 || options.musicCutter != 0 ||
                            text.find("Duration: ") == std::string_view::npos;
    if (totalFixed) {
        FUZZ_CHECK(whole.caption == cut.caption && whole.bar == cut.bar, text.substr(0, 200));
        FUZZ_CHECK((whole.captionUpdates == 0) == (cut.captionUpdates == 0));
    }
    // A text without a readable position leaves the display alone.
    bool anyPosition = false;
    for (const std::string& line : expectedLines(text)) {
        for (const std::string_view time : markedTexts(line, "time=")) {
            (void)time;
            anyPosition = true;
        }
    }
    if (!anyPosition) {
        FUZZ_CHECK(whole.captionUpdates == 0 && cut.captionUpdates == 0, text);
    }
}

bool isProgressLine(std::string_view line) {
    return line.find("time=") != std::string_view::npos || line.starts_with("size=") ||
           line.starts_with("frame=") ||
           (line.starts_with("video:") && line.find(" audio:") != std::string_view::npos);
}

// FFmpeg closes a failed run with generic lines ("Conversion failed!", a step name ending in
// "--", "Last message repeated 3 times") after the line that names the cause.
bool isGenericClosingLine(std::string_view line) {
    return line == "Conversion failed!" || line.ends_with("--") ||
           (line.starts_with("Last message repeated ") && line.ends_with(" times"));
}

// A system error that causes everything printed after it, such as a full disk.
bool namesARootCause(std::string_view line) {
    for (const std::string_view cause :
         {"No space left on device", "Disk quota exceeded", "File too large",
          "Read-only file system", "Permission denied", "Input/output error"}) {
        if (line.ends_with(cause)) {
            return true;
        }
    }
    return false;
}

// The last word is the first line, blanks trimmed, that names a root cause; failing that the
// last line that is neither empty nor progress nor a generic closing line; failing that the
// last generic closing line; failing that nothing.
void checkLastErrorLine(std::string_view text) {
    const std::string found = lastErrorLine(text);
    std::string rootCause;
    std::string cause;
    std::string generic;
    std::string current;
    auto take = [&] {
        const size_t first = current.find_first_not_of(" \t");
        if (first != std::string::npos) {
            const size_t last = current.find_last_not_of(" \t");
            const std::string line = current.substr(first, last - first + 1);
            if (!isProgressLine(line)) {
                (isGenericClosingLine(line) ? generic : cause) = line;
                if (rootCause.empty() && namesARootCause(line)) {
                    rootCause = line;
                }
            }
        }
        current.clear();
    };
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            take();
        } else {
            current += c;
        }
    }
    take();
    if (!rootCause.empty()) {
        FUZZ_CHECK(found == rootCause, found);
        return;
    }
    FUZZ_CHECK(found == (cause.empty() ? generic : cause), found);
    FUZZ_CHECK(found.find_first_of("\r\n") == std::string::npos, found);
}

void checkMarkedTexts(std::string_view text) {
    const std::string_view marker = "time=";
    size_t occurrences = 0;
    for (size_t at = text.find(marker); at != std::string_view::npos;
         at = text.find(marker, at + 1)) {
        ++occurrences;
    }
    const auto texts = markedTexts(text, marker);
    FUZZ_CHECK(texts.size() == occurrences);
    for (const std::string_view marked : texts) {
        FUZZ_CHECK(marked.find(' ') == std::string_view::npos, marked);
        FUZZ_CHECK(marked.data() >= text.data() + marker.size() &&
                   marked.data() + marked.size() <= text.data() + text.size());
        FUZZ_CHECK(std::string_view(marked.data() - marker.size(), marker.size()) == marker);
    }
}

// A time written as the converter writes it is read exactly: whole seconds, halves going to
// the even neighbour.
void checkWrittenTime(FuzzedDataProvider& provider) {
    const int hours = provider.ConsumeIntegralInRange(0, 9999);
    const int minutes = provider.ConsumeIntegralInRange(0, 59);
    const int seconds = provider.ConsumeIntegralInRange(0, 59);
    const int hundredths = provider.ConsumeIntegralInRange(0, 99);
    char text[64];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%02d", hours, minutes, seconds, hundredths);
    std::int32_t expected = hours * 3600 + minutes * 60 + seconds;
    if (hundredths > 50 || (hundredths == 50 && expected % 2 == 1)) {
        ++expected;
    }
    FUZZ_CHECK(readTimeText(text) == expected, text);
    const std::string durationLine =
        std::string("  Duration: ") + text + ", start: 0.000000, bitrate: 1411 kb/s";
    FUZZ_CHECK(durationInLine(durationLine) == expected, durationLine);

    // Shown against a total one second longer, the position is never "100%".
    RecordingView view;
    const settings::OptionValues options;
    std::int32_t total = expected + 1;
    ProgressReader reader(options, total);
    view.show(reader.read(std::string("size=     512kB time=") + text +
                          " bitrate= 128.0kbits/s speed= 50x\r"));
    FUZZ_CHECK(view.captionUpdates == 1 && view.caption != "100%", view.caption);
}

void checkCaption(double percent) {
    const std::string caption = progressCaption(percent);
    FUZZ_CHECK(caption.ends_with('%'), caption);
    FUZZ_CHECK(caption.size() >= 2 && caption.size() <= 5, caption);
    FUZZ_CHECK(caption.find_first_of("eE") == std::string::npos, caption);
    const double shown = std::strtod(caption.c_str(), nullptr);
    // The caption cuts the number, it never rounds it up by more than its 15 digits allow.
    FUZZ_CHECK(shown <= percent * (1 + 1e-14) + 1e-300, caption);
    FUZZ_CHECK(percent - shown < 1, caption);

    const std::string plain = plainDecimal(percent);
    FUZZ_CHECK(plain.find_first_of("eE") == std::string::npos, plain);
    if (plain.find('.') != std::string::npos) {
        FUZZ_CHECK(!plain.ends_with('0') && !plain.ends_with('.'), plain);
    }
    const double back = std::strtod(plain.c_str(), nullptr);
    FUZZ_CHECK(std::fabs(back - percent) <= std::fabs(percent) * 1e-14, plain);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    FuzzedDataProvider provider(data, size);

    // Numbers come from the end of the input, the console text is what is left at its front,
    // so that a plain text file serves as a seed.
    const size_t pieceCount = provider.ConsumeIntegralInRange<size_t>(0, 12);
    std::vector<size_t> lengths;
    for (size_t i = 0; i < pieceCount; ++i) {
        lengths.push_back(provider.ConsumeIntegralInRange<size_t>(0, 1024));
    }
    settings::OptionValues options;
    options.musicCutter = provider.ConsumeBool() ? 1 : 0;
    options.cutterDuration = provider.ConsumeIntegralInRange<std::int32_t>(-10, 100000);
    const std::int32_t totalSeconds =
        provider.ConsumeBool() ? 0 : provider.ConsumeIntegral<std::int32_t>();
    checkCaption(provider.ConsumeFloatingPointInRange<double>(0, 100));
    checkWrittenTime(provider);

    const std::string text = provider.ConsumeRemainingBytesAsString();
    const std::vector<std::string_view> pieces = cutIntoPieces(text, lengths);

    checkLines(text, pieces);
    checkDuration(text, pieces);
    checkProgress(text, pieces, options, totalSeconds);
    checkLastErrorLine(text);
    checkMarkedTexts(text);
    return 0;
}
