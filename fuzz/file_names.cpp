// Arbitrary paths through the texts of the file list's rows, the path helpers and the names of
// staged copies, with both the system's code page and one where names lose characters. The
// promises checked: a row's name part shows none of / < > ? " : * | and keeps its length; the
// Format cell has at most three characters (or is "FLAC") in upper case; a stage name is not
// empty, has at most 200 characters and none of / \ < > ? " : * |; and no two queued paths
// ever share a staged copy.

#include "FuzzCheck.h"

#include "base/GetFile.h"
#include "filelist/PathStaging.h"
#include "filelist/RowLabels.h"
#include "platform/CodePage.h"
#include "platform/Utf8.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

namespace {

using namespace sonvark;
using namespace sonvark::filelist;

constexpr std::string_view kClockName = "20240102-030405";

size_t characterCount(std::string_view text) {
    size_t count = 0;
    for (size_t position = 0; position < text.size(); ++count) {
        const platform::Utf8Step step = platform::readUtf8(text, position);
        FUZZ_CHECK(step.length >= 1 && position + step.length <= text.size());
        position += step.length;
    }
    return count;
}

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

void checkFormatCell(std::string_view cell) {
    FUZZ_CHECK(characterCount(cell) <= 3, cell);
    FUZZ_CHECK(cell.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string_view::npos, cell);
}

void checkRowLabels(std::string_view path, const platform::CodePage& codePage) {
    // A row shows bytes that are not UTF-8 as U+FFFD; the blanks replace single characters.
    const std::string eightBit = platform::withReplacementCharacters(codePage.eightBitForm(path));
    const std::string shown = RowLabels::displayText(path, codePage);
    FUZZ_CHECK(shown.size() == eightBit.size(), shown);
    const size_t slash = eightBit.rfind('/');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    FUZZ_CHECK(shown.compare(0, nameStart, eightBit, 0, nameStart) == 0, shown);
    const std::string_view name = std::string_view(shown).substr(nameStart);
    FUZZ_CHECK(name.find_first_of("/<>?\":*|") == std::string_view::npos, shown);
    for (size_t i = nameStart; i < shown.size(); ++i) {
        FUZZ_CHECK(shown[i] == eightBit[i] || shown[i] == ' ', shown);
    }

    const std::string byDialog = RowLabels::formatByDialog(name);
    checkFormatCell(byDialog);
    FUZZ_CHECK(byDialog.empty() || (byDialog.front() != ' ' && byDialog.back() != ' '), byDialog);

    const std::string bySearch = RowLabels::formatBySearch(path);
    if (bySearch != "FLAC") {
        checkFormatCell(bySearch);
    }
    const std::string_view trimmed = trimBlanks(path);
    if (trimmed.size() >= 4 && upperAscii(trimmed.substr(trimmed.size() - 4)) == "FLAC") {
        FUZZ_CHECK(bySearch == "FLAC", bySearch);
    }

    const std::string byDrop = RowLabels::formatByDrop(path);
    checkFormatCell(byDrop);
    if (isAscii(path)) {
        const size_t from = path.size() > 3 ? path.size() - 3 : 0;
        FUZZ_CHECK(byDrop == upperAscii(path.substr(from)), byDrop);
        if (trimmed.size() < 4 || bySearch != "FLAC") {
            const size_t start = trimmed.size() > 3 ? trimmed.size() - 3 : 0;
            FUZZ_CHECK(bySearch == upperAscii(trimmed.substr(start)), bySearch);
        }
    }
}

void checkPathHelpers(const std::string& path) {
    const std::string name = getFileName(path);
    FUZZ_CHECK(name.find('/') == std::string::npos, name);
    FUZZ_CHECK(path.ends_with(name), name);
    if (path.find('/') != std::string::npos) {
        FUZZ_CHECK(path.size() > name.size() && path[path.size() - name.size() - 1] == '/', name);
    } else {
        FUZZ_CHECK(name == path, name);
    }

    const std::string base = getBaseName(path);
    const size_t lastStop = name.rfind('.');
    if (lastStop == std::string::npos || lastStop == 0) {
        // A name without an extension ("interview", ".profile") is its own base name.
        FUZZ_CHECK(base == name, name);
    } else {
        // The base is the name up to its last full stop.
        FUZZ_CHECK(name.compare(0, lastStop, base) == 0 && base.size() == lastStop, name);
    }
}

// NUL is blanked as well: the system would end the name there, and the staged path would
// name the staging folder itself.
bool isForbiddenInStageNames(char c) {
    return c == '\0' || std::string_view("/\\<>?\":*|").find(c) != std::string_view::npos;
}

void checkStageName(const PathStaging& staging, const std::string& path) {
    const std::string name = staging.stageName(path);
    FUZZ_CHECK(!name.empty());
    FUZZ_CHECK(characterCount(name) <= 200, name);
    FUZZ_CHECK(name.size() <= 235, name);
    FUZZ_CHECK(name.find_first_not_of(' ') != std::string::npos, name);
    for (const char c : name) {
        FUZZ_CHECK(!isForbiddenInStageNames(c), name);
    }
    if (name == kClockName) {
        return;
    }
    // Otherwise the name is the start of the base name with the forbidden characters blanked.
    const std::string base = getBaseName(staging.codePage().eightBitForm(path));
    FUZZ_CHECK(name.size() <= base.size(), name);
    for (size_t i = 0; i < name.size(); ++i) {
        FUZZ_CHECK(name[i] == base[i] || (name[i] == ' ' && isForbiddenInStageNames(base[i])),
                   name);
    }
    if (name.size() == base.size()) {
        return;
    }
    // A name that was cut ends on a whole character, and only where a limit demanded it:
    // at 200 characters, or where the next character would pass 235 bytes.
    size_t boundary = 0;
    while (boundary < name.size()) {
        boundary += platform::readUtf8(base, boundary).length;
    }
    FUZZ_CHECK(boundary == name.size(), name);
    const size_t nextLength = platform::readUtf8(base, boundary).length;
    FUZZ_CHECK(characterCount(name) == 200 || name.size() + nextLength > 235, name);
}

// The staging folder of this fuzzing process; nothing is ever copied into it, because every
// queued path lies under a folder that does not exist.
const std::string& stagingFolder() {
    struct Folder {
        std::string path;
        Folder() {
            char pattern[] = "/tmp/sonvark-fuzz-staging-XXXXXX";
            FUZZ_CHECK(mkdtemp(pattern) != nullptr);
            path = pattern;
        }
        ~Folder() { rmdir(path.c_str()); }
    };
    static const Folder folder;
    return folder.path;
}

void checkQueuedPaths(const std::string& first, const std::string& second,
                      const platform::CodePage& codePage) {
    PathStaging staging(stagingFolder(), codePage, [] { return std::string(kClockName); });
    const std::string missingFolder = "/sonvark-fuzz-missing-folder/";
    const std::string queued[] = {staging.queuePath(missingFolder + first),
                                  staging.queuePath(missingFolder + second),
                                  staging.queuePath(missingFolder + first)};
    if (codePage.keepsEveryPath()) {
        // Where the converter takes every path as its bytes, each is queued as it is.
        FUZZ_CHECK(queued[0] == missingFolder + first, queued[0]);
        FUZZ_CHECK(queued[1] == missingFolder + second, queued[1]);
        FUZZ_CHECK(queued[2] == queued[0], queued[2]);
        return;
    }
    for (const std::string& path : queued) {
        FUZZ_CHECK(path.starts_with(stagingFolder() + "/"), path);
        const std::string name = path.substr(stagingFolder().size() + 1);
        FUZZ_CHECK(name.find('/') == std::string::npos, path);
        FUZZ_CHECK(name.ends_with(".tmp"), path);
        FUZZ_CHECK(name.size() <= 255, path);
    }
    FUZZ_CHECK(queued[0] != queued[1] && queued[1] != queued[2] && queued[0] != queued[2],
               queued[0] + " | " + queued[1] + " | " + queued[2]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    static const std::unique_ptr<platform::CodePage> utf8 = platform::makeUtf8CodePage();
    static const std::unique_ptr<platform::CodePage> windows1252 =
        platform::makeWindows1252CodePage();

    FuzzedDataProvider provider(data, size);
    const std::string second = provider.ConsumeRandomLengthString(256);
    const std::string path = provider.ConsumeRemainingBytesAsString();

    checkPathHelpers(path);
    for (const platform::CodePage* codePage : {utf8.get(), windows1252.get()}) {
        checkRowLabels(path, *codePage);
        const PathStaging staging(stagingFolder(), *codePage,
                                  [] { return std::string(kClockName); });
        checkStageName(staging, path);
        checkStageName(staging, second);
        checkQueuedPaths(path, second, *codePage);
    }
    return 0;
}
