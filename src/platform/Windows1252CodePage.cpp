#include "platform/CodePage.h"
#include "platform/Utf8.h"

#include <array>

namespace sonvark::platform {

namespace {

// The characters of bytes 0x80 to 0x9F. The five bytes that Windows-1252 leaves undefined are
// mapped to the control characters of the same value, as the system's own conversion does, so
// that every byte has a character and the table works in both directions.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t characterOfByte(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        return kHighControls[byte - 0x80];
    }
    return byte; // the rest of Windows-1252 agrees with Latin-1, so with Unicode
}

bool hasCharacter(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return true;
    }
    for (char32_t special : kHighControls) {
        if (special == codePoint) {
            return true;
        }
    }
    return false;
}

// Windows-1252, the 8-bit code page of Western European Windows. Characters it lacks (Chinese,
// emoji, most accented letters beyond Latin-1) come back as one "?" each.
class Windows1252CodePage final : public CodePage {
public:
    std::string eightBitForm(std::string_view utf8) const override {
        std::string out;
        out.reserve(utf8.size());
        std::size_t position = 0;
        while (position < utf8.size()) {
            const Utf8Step step = readUtf8(utf8, position);
            if (step.valid && hasCharacter(step.codePoint)) {
                appendUtf8(out, step.codePoint);
            } else {
                out.push_back('?');
            }
            position += step.length;
        }
        return out;
    }

    std::string decode(std::string_view bytes) const override {
        std::string out;
        out.reserve(bytes.size());
        for (char byte : bytes) {
            appendUtf8(out, characterOfByte(static_cast<unsigned char>(byte)));
        }
        return out;
    }

    std::string name() const override { return "Windows-1252"; }
};

} // namespace

std::unique_ptr<CodePage> makeWindows1252CodePage() {
    return std::make_unique<Windows1252CodePage>();
}

} // namespace sonvark::platform
