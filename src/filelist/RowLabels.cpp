/*
 * Turns a path into the texts of a list-view row: a display text whose name part has the
 * characters Windows refuses blanked, and a format label that depends on how the file was added.
 * The helpers step through UTF-8 characters, not bytes, so a label never cuts a character in two.
 */
#include "filelist/RowLabels.h"

#include "filelist/NameCharacters.h"
#include "platform/Utf8.h"

#include <vector>

namespace sonvark::filelist {

namespace {

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The last `count` characters of UTF-8 text; a character is never cut in two.
std::string_view lastCharacters(std::string_view text, size_t count) {
    // Records where each character starts. For "flac" with count 3, the starts are 0 to 3 and the
    // text is cut at starts[1], giving "lac".
    std::vector<size_t> starts;
    for (size_t position = 0; position < text.size();) {
        starts.push_back(position);
        position += platform::readUtf8(text, position).length;
    }
    if (starts.size() <= count) {
        return text;
    }
    return text.substr(starts[starts.size() - count]);
}

// Upper case for the letters of Latin-1 (a to z and the accented ones); other characters stay
// as they are.
std::string upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t position = 0; position < text.size();) {
        const auto step = platform::readUtf8(text, position);
        // Bytes that are not UTF-8 are copied through unchanged.
        if (!step.valid) {
            out.append(text.substr(position, step.length));
        } else {
            char32_t c = step.codePoint;
            // Latin-1 small letters lie 0x20 above their capitals (0xE9 é becomes 0xC9 É). 0xF7,
            // the division sign, is not a letter, and ÿ (0xFF) has its capital at U+0178.
            if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) {
                c -= 0x20;
            } else if (c == 0xFF) {
                c = 0x178;
            }
            platform::appendUtf8(out, c);
        }
        position += step.length;
    }
    return out;
}

} // namespace

std::string RowLabels::displayText(std::string_view path, const platform::CodePage& codePage) {
    std::string text = codePage.eightBitForm(path);
    const auto slash = text.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    for (size_t i = nameStart; i < text.size(); ++i) {
        if (NameCharacters::replacedInNames(text[i])) {
            text[i] = ' ';
        }
    }
    return shownPath(text);
}

std::string RowLabels::shownPath(std::string_view path) {
    return platform::withReplacementCharacters(path);
}

std::string RowLabels::formatByDialog(std::string_view fileNameCell) {
    return upper(trimBlanks(lastCharacters(fileNameCell, 3)));
}

std::string RowLabels::formatBySearch(std::string_view path) {
    const std::string_view trimmed = trimBlanks(path);
    // The four-character check comes before the three-character cut, so a trimmed "song.Flac"
    // gives "FLAC" rather than "LAC".
    if (upper(lastCharacters(trimmed, 4)) == "FLAC") {
        return "FLAC";
    }
    return upper(lastCharacters(trimmed, 3));
}

std::string RowLabels::formatByDrop(std::string_view path) {
    return upper(lastCharacters(path, 3));
}

} // namespace sonvark::filelist
