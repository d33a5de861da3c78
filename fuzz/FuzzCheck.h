#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Checks shared by the fuzz targets. A broken promise aborts, so that libFuzzer records the
// input that broke it as a crash and keeps it for a regression case.
namespace sonvark::fuzz {

// The text with every byte outside printable ASCII written as \xNN, so that a report shows
// exactly which bytes a failing input held.
inline std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\') {
            out += c;
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", byte);
            out += code;
        }
    }
    return out;
}

[[noreturn]] inline void fail(const char* condition, const char* file, int line,
                              std::string_view detail) {
    std::fprintf(stderr, "\n%s:%d: broken promise: %s\n", file, line, condition);
    if (!detail.empty()) {
        std::fprintf(stderr, "  %s\n", escaped(detail).c_str());
    }
    std::abort();
}

} // namespace sonvark::fuzz

// FUZZ_CHECK(condition) or FUZZ_CHECK(condition, text shown when it fails).
#define FUZZ_CHECK(condition, ...)                                                                 \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            ::sonvark::fuzz::fail(#condition, __FILE__, __LINE__,                                  \
                                  ::std::string_view{__VA_ARGS__});                                \
        }                                                                                          \
    } while (false)
