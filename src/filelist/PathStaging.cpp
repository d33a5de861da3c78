#include "filelist/PathStaging.h"

#include "base/GetFile.h"
#include "filelist/FileExists.h"
#include "filelist/NameCharacters.h"
#include "platform/FileSystem.h"
#include "platform/StagingFolder.h"
#include "platform/Utf8.h"

#include <ctime>

namespace sonvark::filelist {

namespace {

constexpr size_t kLongestStageName = 200;
// A file name may hold at most 255 bytes on the file systems Sonvark runs on; this leaves room
// for a counter and ".tmp" when 200 characters take several bytes each.
constexpr size_t kLongestStageNameBytes = 235;

// At most `characters` characters and `bytes` bytes of UTF-8 text, never cutting a character.
std::string cutCharacters(const std::string& text, size_t characters, size_t bytes) {
    size_t position = 0;
    for (size_t taken = 0; taken < characters && position < text.size(); ++taken) {
        const size_t length = platform::readUtf8(text, position).length;
        if (position + length > bytes) {
            break;
        }
        position += length;
    }
    return text.substr(0, position);
}

bool onlyBlanks(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

} // namespace

std::string currentDateTimeName() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

PathStaging::PathStaging(std::string stagingFolder, const platform::CodePage& codePage, Clock clock)
    : stagingFolder_(std::move(stagingFolder)), codePage_(codePage), clock_(std::move(clock)) {}

std::string PathStaging::stageName(const std::string& path) const {
    std::string name = getBaseName(codePage_.eightBitForm(path));
    for (char& c : name) {
        if (NameCharacters::replacedInStageNames(c)) {
            c = ' ';
        }
    }
    name = cutCharacters(name, kLongestStageName, kLongestStageNameBytes);
    if (onlyBlanks(name)) {
        return clock_();
    }
    return name;
}

// The staged path for a stage name, kept apart from every name handed out before and from
// every file already in the staging folder: "name.tmp", else "name (2).tmp", "name (3).tmp"...
std::string PathStaging::uniqueStagedPath(const std::string& name) {
    for (int number = 1;; ++number) {
        const std::string candidate =
            number == 1 ? name + ".tmp" : name + " (" + std::to_string(number) + ").tmp";
        const std::string path = platform::joinPath(stagingFolder_, candidate);
        if (handedOut_.count(candidate) == 0 && !platform::pathExists(path)) {
            handedOut_.insert(candidate);
            return path;
        }
    }
}

std::string PathStaging::queuePath(const std::string& path) {
    // Where the converter gets every path as its bytes, a copy would only cost time and disk
    // space (a whole album copied before the first file starts) and change nothing.
    if (codePage_.keepsEveryPath()) {
        return path;
    }
    // The path has to reach the converter as it is, and the converter has to be able to open
    // it: an 8-bit form that lost characters could name another file that happens to exist
    // under the substituted name, and a converter that reads its command line wide still
    // cannot open a path beyond its length.
    if (codePage_.carriesPath(path) && fileExists(path, codePage_)) {
        return path;
    }
    const std::string staged = uniqueStagedPath(stageName(path));
    // The folder is made when missing; one that others could reach is never written into.
    if (platform::prepareStagingFolder(stagingFolder_) == platform::StagingState::Ready) {
        // A failed copy leaves nothing at the staged name; the path is queued all the same, and
        // the run then reports that file as failed instead of losing it from the list.
        (void)platform::copyFileReplace(path, staged);
    }
    return staged;
}

} // namespace sonvark::filelist
