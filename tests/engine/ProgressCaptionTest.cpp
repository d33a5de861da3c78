/*
 * Tests progressCaption, which keeps four characters of the number and cuts rather than rounds,
 * and plainDecimal, which never writes an exponent. Both must write a point under a decimal-comma
 * locale.
 */
#include "engine/ProgressCaption.h"

#include "../support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace sonvark::engine {
namespace {

TEST(ProgressCaption, CutsThePlainNumberToFourCharacters) {
    // 99.99999999999999 reads 100% and 0.1 + 0.2 reads 0.3% because the plain form keeps about
    // fifteen significant digits, as 123456789012346000 below shows.
    const std::pair<double, const char*> cases[] = {
        {45.678, "45.6%"},
        {5, "5%"},
        {5.12, "5.12%"},
        {0, "0%"},
        {49.7560975609756, "49.7%"},
        {0.00001, "0.00%"},
        {100, "100%"},
        {99.99999999999999, "100%"},
        {0.1 + 0.2, "0.3%"},
    };
    for (const auto& [percent, caption] : cases) {
        EXPECT_EQ(progressCaption(percent), caption) << percent;
    }
}

TEST(ProgressCaption, PlainDecimalNeverUsesAnExponent) {
    EXPECT_EQ(plainDecimal(0.00001), "0.00001");
    EXPECT_EQ(plainDecimal(1.5e-7), "0.00000015");
    EXPECT_EQ(plainDecimal(123456789012345678.0), "123456789012346000");
    EXPECT_EQ(plainDecimal(-2.5), "-2.5");
    EXPECT_EQ(plainDecimal(1000), "1000");
}

TEST(ProgressCaption, WritesAPointUnderADecimalCommaLocale) {
    test::DecimalCommaLocale locale;
    // Stops the test if the comma locale could not be set, so the checks below do not pass by
    // default.
    ASSERT_NO_FATAL_FAILURE(locale.expectActive());
    EXPECT_EQ(progressCaption(45.678), "45.6%");
    EXPECT_EQ(plainDecimal(1.5e-7), "0.00000015");
    EXPECT_EQ(plainDecimal(-2.5), "-2.5");
}

} // namespace
} // namespace sonvark::engine
