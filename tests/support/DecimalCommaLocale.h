#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>

namespace sonvark::test {

// Switches the C library to a German locale, whose decimal point is a comma, for the life of the
// object, and back to the locale it found afterwards. The window's toolkit sets the C library's
// locale from the environment, so this is the world a German user's numbers are read in.
//
// scripts/setup generates the locale. Where it is missing the test fails instead of passing
// without having tried anything: check it with ASSERT_NO_FATAL_FAILURE(locale.expectActive()).
class DecimalCommaLocale {
public:
    static constexpr const char* kName = "de_DE.UTF-8";

    DecimalCommaLocale() : previous_(std::setlocale(LC_ALL, nullptr)) {
        active_ = std::setlocale(LC_ALL, kName) != nullptr;
    }
    ~DecimalCommaLocale() { std::setlocale(LC_ALL, previous_.c_str()); }
    DecimalCommaLocale(const DecimalCommaLocale&) = delete;
    DecimalCommaLocale& operator=(const DecimalCommaLocale&) = delete;

    void expectActive() const {
        ASSERT_TRUE(active_) << "the locale " << kName
                             << " is not installed; scripts/setup generates it";
        ASSERT_STREQ(std::localeconv()->decimal_point, ",")
            << kName << " does not use a decimal comma here";
    }

private:
    std::string previous_;
    bool active_ = false;
};

} // namespace sonvark::test
