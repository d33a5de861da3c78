/*
 * Walks UTF-8 text one character or one ill-formed stretch at a time, and builds both replacement
 * functions on that walk. Valid sequences are copied as they stand, and each bad stretch gets one
 * replacement string; appendUtf8 goes the other way, from code point to bytes.
 */
#include "platform/Utf8.h"

namespace sonvark::platform {

namespace {

// True for the 10xxxxxx bytes that may follow a lead byte.
bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

Utf8Step readUtf8(std::string_view text, std::size_t position) {
    const auto lead = static_cast<unsigned char>(text[position]);
    if (lead < 0x80) {
        return {lead, 1, true};
    }

    std::size_t length = 0;
    char32_t value = 0;
    // The allowed range of the second byte; it is narrower than 80..BF after some leads, which
    // rules out overlong forms, surrogates and values beyond U+10FFFF.
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    // C0 and C1 could only start overlong two-byte forms, so two-byte leads begin at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) {
            // E0 followed by 80..9F would be an overlong form of a value below U+0800.
            secondLow = 0xA0;
        } else if (lead == 0xED) {
            secondHigh = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) {
            secondLow = 0x90;
        } else if (lead == 0xF4) {
            secondHigh = 0x8F;
        }
    } else {
        // Continuation bytes and the leads C0, C1 and F5..FF begin nothing, so each is a one-byte
        // stretch.
        return {0, 1, false};
    }

    std::size_t taken = 1;
    while (taken < length) {
        // Text that ends inside a sequence: the bytes read so far form one ill-formed stretch.
        if (position + taken >= text.size()) {
            return {0, taken, false};
        }
        const auto byte = static_cast<unsigned char>(text[position + taken]);
        const bool inRange =
            taken == 1 ? (byte >= secondLow && byte <= secondHigh) : isContinuation(byte);
        if (!inRange) {
            // The offending byte is not consumed, so it starts the next step; E2 82 41 gives a
            // two-byte bad stretch, then 'A'.
            return {0, taken, false};
        }
        // Each continuation adds six bits: C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte & 0x3F);
        ++taken;
    }
    return {value, length, true};
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        // Two bytes hold eleven bits: U+00E9 becomes C3 A9.
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

namespace {

std::string replacingIllFormed(std::string_view text, std::string_view replacement) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t position = 0; position < text.size();) {
        const Utf8Step step = readUtf8(text, position);
        if (step.valid) {
            out.append(text.substr(position, step.length));
        } else {
            out.append(replacement);
        }
        // A step is at least one byte long, so the loop always advances.
        position += step.length;
    }
    return out;
}

} // namespace

std::string withReplacementCharacters(std::string_view text) {
    // The three UTF-8 bytes of U+FFFD.
    return replacingIllFormed(text, "\xEF\xBF\xBD");
}

std::string withQuestionMarks(std::string_view text) {
    return replacingIllFormed(text, "?");
}

} // namespace sonvark::platform
