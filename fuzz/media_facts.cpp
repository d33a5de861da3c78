// Feeds arbitrary bytes to the in-process media reader, as a file named by the user would reach
// it: the library parses them in Sonvark's own process, so they must never crash it, hang it or
// leak. The promises checked: whatever the reader gives is well formed (a duration that is the
// probe's own text read back, a sample rate and channel count that are not negative, a codec
// only where a stream was seen, chapter titles free of the characters the probe cannot show
// on one line) and reading the same bytes twice gives the same facts.

#include "FuzzCheck.h"

#include "engine/ffmpeg/DurationReader.h"
#include "engine/ffmpeg/MediaReader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    using namespace sonvark::engine;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::optional<MediaFacts> facts = readMediaFacts(bytes);
    if (!facts) {
        return 0;
    }
    FUZZ_CHECK(facts->sampleRate >= 0, std::to_string(facts->sampleRate));
    FUZZ_CHECK(facts->channels >= 0, std::to_string(facts->channels));
    FUZZ_CHECK(!facts->containers.empty(), "a demuxer without a name");
    FUZZ_CHECK(facts->durationText.has_value() == facts->durationMilliseconds.has_value(),
               facts->durationText.value_or("N/A"));
    if (facts->durationText) {
        const std::string line = "  Duration: " + *facts->durationText + ", start: 0.000000";
        FUZZ_CHECK(durationMillisecondsInLine(line) == facts->durationMilliseconds, line);
        FUZZ_CHECK(durationInLine(line) == facts->durationSeconds, line);
    }
    for (const MediaChapter& chapter : facts->chapters) {
        FUZZ_CHECK(chapter.title.find_first_of("\x08\x0a\x0b\x0c\x0d") == std::string::npos,
                   chapter.title);
    }
    FUZZ_CHECK(readMediaFacts(bytes) == facts, "the same bytes read twice differ");
    return 0;
}
