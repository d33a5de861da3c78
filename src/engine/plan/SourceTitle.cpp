#include "engine/plan/SourceTitle.h"

#include "base/GetFile.h"
#include "platform/FileSystem.h"

#ifdef SONVARK_HAVE_TAGLIB
#include <taglib/fileref.h>
#include <taglib/tag.h>
#endif

namespace sonvark::engine {

namespace {

// The length in bytes of the control character at `at`, or 0 when there is none: C0, DEL, or C1
// (U+0080 to U+009F, written C2 80 to C2 9F).
std::size_t controlLength(const std::string& text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte < 0x20 || byte == 0x7F) {
        return 1;
    }
    if (byte == 0xC2 && at + 1 < text.size()) {
        const auto next = static_cast<unsigned char>(text[at + 1]);
        if (next >= 0x80 && next <= 0x9F) {
            return 2;
        }
    }
    return 0;
}

bool startsCharacter(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
}

} // namespace

std::string readableTitle(const std::string& title) {
    std::string kept;
    kept.reserve(title.size());
    std::size_t characters = 0;
    for (std::size_t at = 0; at < title.size();) {
        if (const std::size_t control = controlLength(title, at)) {
            at += control;
            continue;
        }
        if (startsCharacter(title[at]) && ++characters > kLongestTitleCharacters) {
            break;
        }
        kept.push_back(title[at]);
        ++at;
    }
    const std::size_t first = kept.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return kept.substr(first, kept.find_last_not_of(' ') - first + 1);
}

std::string sourceTitle(const std::string& input) {
#ifdef SONVARK_HAVE_TAGLIB
    // Opening a named pipe that took the input's place would wait for a writer for ever.
    if (!platform::isRegularFile(input)) {
        return readableTitle(getBaseName(input));
    }
    // The audio properties are not read: only the tags are wanted, and reading the properties
    // of some formats scans the whole file.
    const TagLib::FileRef file(input.c_str(), false);
    if (!file.isNull() && file.tag() != nullptr) {
        std::string title = readableTitle(file.tag()->title().to8Bit(true));
        if (!title.empty()) {
            return title;
        }
    }
#endif
    return readableTitle(getBaseName(input));
}

} // namespace sonvark::engine
