/*
 * Checks listsFilter, which reads the converter's printed filter list. It must report a name only
 * when it stands as a filter in the table: not as the start of a longer name, not inside another
 * filter's description, not in an error message and not in empty text.
 */
#include "engine/ffmpeg/ConverterLists.h"

#include <gtest/gtest.h>

#include <string>

namespace sonvark::engine {
namespace {

// The top of the list as FFmpeg prints it, legend and all.
constexpr const char* kFilterLegend = "Filters:\n"
                                      "  T.. = Timeline support\n"
                                      "  .S. = Slice threading\n"
                                      "  ..C = Command support\n"
                                      "  A = Audio input/output\n"
                                      "  N = Dynamic number and/or type of input/output\n"
                                      "  | = Source or sink filter\n";

TEST(FilterListTest, FindsTheCuttingFilterOnlyAsAFilterOfTheTable) {
    struct Case {
        std::string what;
        std::string list;
        bool expected;
    };
    // Two other filters that appear in the cases with the legend. The first case appends asegment
    // after them, and the 4.1 case leaves it out.
    const std::string others = " ... asplit            A->N       Pass on the audio input to N "
                               "audio outputs.\n"
                               " ... atrim             A->A       Pick one continuous section "
                               "from the input, drop the rest.\n";
    const Case cases[] = {
        {"a build of FFmpeg 4.4 or later",
         kFilterLegend + others + " ... asegment          A->N       Segment audio stream.\n",
         true},
        {"FFmpeg 4.1 as shipped for Windows: no such filter", kFilterLegend + others, false},
        {"Windows line ends",
         std::string("Filters:\r\n ... asegment          A->N       Segment audio stream.\r\n"),
         true},
        {"only a filter whose name begins alike",
         kFilterLegend + std::string(" ... asegmenter        A->N       Something else.\n"), false},
        {"the name in another filter's description",
         kFilterLegend + std::string(" ... segment           V->N       Like asegment, for "
                                     "video.\n"),
         false},
        {"a converter that failed",
         "Unrecognized option 'filters'.\nError splitting the argument list: Option not found\n",
         false},
        {"nothing", "", false},
    };
    for (const Case& c : cases) {
        // Each case's description is printed when its result differs from the one expected.
        EXPECT_EQ(listsFilter(c.list, "asegment"), c.expected) << c.what;
    }
}

} // namespace
} // namespace sonvark::engine
