#include "engine/ffmpeg/TimeText.h"

#include <gtest/gtest.h>

#include <optional>

namespace sonvark::engine {
namespace {

struct TimeCase {
    const char* text;
    std::optional<std::int32_t> seconds;
};

TEST(TimeText, ReadsHoursMinutesSecondsWithHalvesToEven) {
    const TimeCase cases[] = {
        {"00:03:25.47,", 205}, // the comma after the duration is ignored
        {"01:00:00.50", 3600}, // the half goes to the even neighbour
        {"00:01:01.50", 62},   // ... upwards when that is the even one
        {"00:01:42.50", 102},
        {"00:00:05.00:99", 5}, // fields after the third are ignored
        {"-00:00:00.05", 0},   // the converter's small negative start
        {"N/A", std::nullopt},
        {"N/A,", std::nullopt},
        {"12:34", std::nullopt}, // fewer than three fields
        {"", std::nullopt},
        {"aa:00:00", std::nullopt},     // a field that is not a number
        {"00::00", std::nullopt},       // an empty field
        {"999999:00:00", std::nullopt}, // beyond 32 bits
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(readTimeText(c.text), c.seconds) << c.text;
    }
}

TEST(TimeText, ReadsMillisecondsForCutting) {
    const std::pair<const char*, std::optional<std::int64_t>> cases[] = {
        {"00:01:30.03,", 90030},
        {"00:01:30.6", 90600},
        {"01:00:00.005", 3600005},
        {"00:00:00.40", 400},
        {"N/A,", std::nullopt},
        {"12:34", std::nullopt},
        {"999999:00:00", 999999LL * 3600 * 1000},
    };
    for (const auto& [text, milliseconds] : cases) {
        EXPECT_EQ(readTimeMilliseconds(text), milliseconds) << text;
    }
}

TEST(TimeText, MarkedTextsRunToTheFirstSpaceForEveryOccurrence) {
    const auto texts = markedTexts("a time=00:00:01.00 b time=00:00:02.00", "time=");
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "00:00:01.00");
    EXPECT_EQ(texts[1], "00:00:02.00");
    EXPECT_TRUE(markedTexts("no marker here", "time=").empty());
    EXPECT_EQ(markedTexts("ends with time=", "time=").at(0), "");
}

} // namespace
} // namespace sonvark::engine
