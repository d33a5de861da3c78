#include "base/NumberText.h"

#include "../support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace sonvark {
namespace {

using test::DecimalCommaLocale;

struct NumberCase {
    std::string text;
    std::optional<double> whole; // parseNumber
    double leading;              // leadingNumber
};

// Texts as users type them into the boxes and as the settings files hold them. "." is the
// decimal point and "," never is.
const NumberCase kNumberCases[] = {
    {"3.5", 3.5, 3.5},
    {"59.5", 59.5, 59.5},
    {"1e2", 100, 100},
    {"0.5", 0.5, 0.5},
    {"2.5E-1", 0.25, 0.25},
    {" +1.25 ", 1.25, 1.25},
    {"-0.75", -0.75, -0.75},
    {".5", 0.5, 0.5},
    {"5.", 5, 5},
    {"0.1", 0.1, 0.1},
    {"59.5 s", std::nullopt, 59.5},
    {"3,5", std::nullopt, 3},
    {"1e", std::nullopt, 1}, // an exponent without digits is not part of the number
    {"abc", std::nullopt, 0},
    {"", std::nullopt, 0},
    {"-", std::nullopt, 0},
    // Beyond a double's range: too large is no number, too small is zero.
    {"1e400", std::nullopt, 0},
    {"1" + std::string(400, '0'), std::nullopt, 0},
    {"1e-400", 0, 0},
    {"0." + std::string(400, '0') + "1", 0, 0},
    {"-1e-400", 0, 0},
    {"12345e-330", 0, 0},
    {"0.001e310", 1e307, 1e307},
};

void expectNumbersReadWithAPoint() {
    for (const auto& c : kNumberCases) {
        EXPECT_EQ(parseNumber(c.text), c.whole) << c.text;
        EXPECT_EQ(leadingNumber(c.text), c.leading) << c.text;
    }
}

TEST(NumberText, ReadsAPointAsTheDecimalPoint) {
    expectNumbersReadWithAPoint();
}

TEST(NumberText, ReadsAPointAsTheDecimalPointUnderADecimalCommaLocale) {
    DecimalCommaLocale locale;
    ASSERT_NO_FATAL_FAILURE(locale.expectActive());
    expectNumbersReadWithAPoint();
}

} // namespace
} // namespace sonvark
