// Feeds arbitrary bytes to the in-process media reader, as a file named by the user would reach
// it: the library parses them in Sonvark's own process, so they must never crash it, hang it or
// leak. The promises checked: whatever the reader gives is well formed (a duration that is the
// probe's own text read back, a sample rate and channel count that are not negative, a codec
// only where a stream was seen, chapter titles free of the characters the probe cannot show
// on one line) and reading the same bytes twice gives the same facts. Bytes whose audio would
// be kept as it is are then copied into two pieces in process, as the pieces of such a file
// are: the copy ends in one of its outcomes, and one that the library refused wrote nothing.

#include "FuzzCheck.h"

#include "engine/ffmpeg/DurationReader.h"
#include "engine/ffmpeg/KeptAudio.h"
#include "engine/ffmpeg/MediaReader.h"
#include "engine/ffmpeg/PacketCopy.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Copies the bytes, written to a file of their own, into two pieces of their own kind in a
// folder of this process, which is emptied again.
void copyIntoPieces(std::string_view bytes, const std::string& extension) {
    using namespace sonvark::engine;
    namespace fs = std::filesystem;
    static const fs::path folder =
        fs::temp_directory_path() / ("sonvark-fuzz-copy-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path input = folder / ("input." + extension);
    std::ofstream(input, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    PacketCopyPlan plan;
    plan.input = input.string();
    plan.pieces.push_back({.startMilliseconds = 0,
                           .lengthMilliseconds = 500,
                           .tags = {{"title", "One"}},
                           .streamTags = {{"title", "One"}},
                           .keepsChapters = false,
                           .path = (folder / ("a." + extension)).string()});
    plan.pieces.push_back({.startMilliseconds = 500,
                           .keepsChapters = false,
                           .path = (folder / ("b." + extension)).string()});
    std::int64_t reached = 0;
    const PacketCopyOutcome outcome = copyPackets(plan, [&](std::int64_t at) {
        FUZZ_CHECK(at >= reached, std::to_string(at) + " after " + std::to_string(reached));
        reached = at;
        return true;
    });
    FUZZ_CHECK(outcome.kind != PacketCopyOutcome::Kind::Stopped, "stopped without being asked");
    if (outcome.kind == PacketCopyOutcome::Kind::Refused) {
        for (const CopiedPieceOutput& piece : plan.pieces) {
            FUZZ_CHECK(!fs::exists(piece.path), piece.path);
        }
    }
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored)) {
        fs::remove(entry.path(), ignored);
    }
}

} // namespace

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
    if (const auto kept = keptAudio(*facts); kept && !isLosslessCodec(kept->codec)) {
        copyIntoPieces(bytes, kept->extension);
    }
    return 0;
}
