#include "engine/ffmpeg/MediaFacts.h"

#include "engine/ffmpeg/DurationReader.h"

#include <gtest/gtest.h>

namespace sonvark::engine {
namespace {

// The duration in microseconds comes out as the probe prints it, and its seconds and
// milliseconds are those the probe's reader takes from that line.
TEST(MediaFactsTest, DurationIsRoundedAndReadAsTheProbePrintsIt) {
    struct Case {
        std::int64_t microseconds;
        const char* text;
    };
    const Case cases[] = {
        {205474999, "00:03:25.47"}, // below half a centisecond: cut off
        {205475000, "00:03:25.48"}, // half a centisecond: up
        {2500000, "00:00:02.50"},   // whole seconds by halves to even: 2
        {3500000, "00:00:03.50"},   // and 4
        {0, "00:00:00.00"},         {36000000000, "10:00:00.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        MediaFacts facts;
        setDuration(facts, c.microseconds);
        EXPECT_EQ(facts.durationText, std::optional<std::string>(c.text));
        const std::string line = std::string("  Duration: ") + c.text + ", start: 0.000000";
        EXPECT_EQ(facts.durationSeconds, durationInLine(line));
        EXPECT_EQ(facts.durationMilliseconds, durationMillisecondsInLine(line));
        // The run's reader takes the facts as it takes the probe's line.
        std::int32_t fromFacts = 0;
        DurationReader taken(fromFacts);
        taken.take(facts);
        std::int32_t fromLine = 0;
        DurationReader read(fromLine);
        read.read(line + "\n");
        EXPECT_EQ(fromFacts, fromLine);
        EXPECT_EQ(taken.milliseconds(), read.milliseconds());
    }
    MediaFacts unknown;
    setDuration(unknown, 5000000);
    setDuration(unknown, std::nullopt); // "Duration: N/A"
    EXPECT_EQ(unknown, MediaFacts{});
}

TEST(MediaFactsTest, KeptAudioFollowsTheProbesRules) {
    struct Case {
        const char* containers;
        const char* codec;
        bool video;
        std::optional<KeptAudio> kept;
    };
    const Case cases[] = {
        {"mov,mp4,m4a,3gp,3g2,mj2", "aac", false, KeptAudio{"m4a", "aac"}},
        {"mov,mp4,m4a,3gp,3g2,mj2", "aac", true, std::nullopt}, // a video's audio is converted
        {"wav", "pcm_s24le", false, KeptAudio{"wav", "pcm_s24le"}},
        {"ogg", "opus", false, KeptAudio{"ogg", "opus"}},
        {"matroska,webm", "opus", false, std::nullopt},
        {"mp3", "", false, std::nullopt}, // no audio stream
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.containers) + " " + c.codec);
        MediaFacts facts;
        facts.containers = c.containers;
        facts.audioCodec = c.codec;
        facts.hasVideo = c.video;
        EXPECT_EQ(keptAudio(facts), c.kept);
    }
}

} // namespace
} // namespace sonvark::engine
