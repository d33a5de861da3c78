/*
 * Finds the CUE sheet for an input by listing the input's folder once and splitting its .cue files
 * into those named after the input and the rest, each group read in sorted order. Sheets named
 * after the input are tried first and their read errors are returned. The others count only when a
 * FILE line names the input, and any of them that cannot be read is skipped. The first sheet that
 * gives tracks for the input wins.
 */
#include "engine/plan/CueSheetLookup.h"

#include "base/GetFile.h"
#include "base/PlainText.h"
#include "platform/FileSystem.h"

#include <algorithm>
#include <cctype>

namespace sonvark::engine {

namespace {

bool isSheetName(std::string_view name) {
    // The size must be above 4, so a file named only ".cue" is not taken for a sheet.
    return name.size() > 4 && sameLetters(name.substr(name.size() - 4), ".cue");
}

platform::Result<CueSheet, CueError> readSheetFile(const std::string& path) {
    // One byte past the limit is asked for, so an oversized sheet still reaches readCueSheet's
    // size check and gives TooLarge rather than being read cut short.
    auto bytes = platform::readFileStart(path, kMostCueSheetBytes + 1);
    if (!bytes) {
        return CueError{CueProblem::CannotRead, 0, bytes.error().text()};
    }
    return readCueSheet(*bytes);
}

} // namespace

std::optional<FoundCueSheet> findCueSheet(const std::string& inputPath) {
    const std::string fileName = getFileName(inputPath);
    // The folder keeps its trailing separator; for an input without a folder it is empty, and "."
    // is listed instead.
    const std::string folder = inputPath.substr(0, inputPath.size() - fileName.size());
    const platform::FolderListing listing = platform::listFolder(folder.empty() ? "." : folder);
    std::vector<std::string> namedAfter;
    std::vector<std::string> others;
    for (const platform::FolderEntry& entry : listing.entries) {
        if (!entry.isRegularFileOrLinkToOne || !isSheetName(entry.name)) {
            continue;
        }
        const std::string_view stem = std::string_view(entry.name).substr(0, entry.name.size() - 4);
        // For "Album.flac", both "Album.cue" and "Album.flac.cue" count as named after the input.
        const bool ownName = stem == getBaseName(fileName) || stem == fileName;
        (ownName ? namedAfter : others).push_back(entry.name);
    }
    // The order of a folder's listing is the file system's; sorted, the choice is the same on
    // every machine.
    std::sort(namedAfter.begin(), namedAfter.end());
    std::sort(others.begin(), others.end());
    for (const std::string& name : namedAfter) {
        const std::string path = platform::joinPath(folder, name);
        auto sheet = readSheetFile(path);
        if (!sheet) {
            return FoundCueSheet{path, sheet.error()};
        }
        std::vector<CueTrack> tracks =
            cueTracksOf(*sheet, fileName, CueSheetPlace::NamedAfterInput);
        // A sheet named after the input that reads well but holds no tracks for it does not end
        // the search.
        if (!tracks.empty()) {
            return FoundCueSheet{path, std::move(tracks)};
        }
    }
    for (const std::string& name : others) {
        const std::string path = platform::joinPath(folder, name);
        auto sheet = readSheetFile(path);
        if (!sheet) {
            continue;
        }
        std::vector<CueTrack> tracks = cueTracksOf(*sheet, fileName, CueSheetPlace::NamesInput);
        if (!tracks.empty()) {
            return FoundCueSheet{path, std::move(tracks)};
        }
    }
    return std::nullopt;
}

} // namespace sonvark::engine
