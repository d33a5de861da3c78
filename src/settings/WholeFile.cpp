/*
 * Wraps the platform file calls for settings files: the platform's true or false becomes
 * WriteResult, and reads pass a fixed byte limit.
 */
#include "settings/WholeFile.h"

#include "platform/FileSystem.h"

namespace sonvark::settings {

namespace {

// 1 << 20 is 1,048,576 bytes.
constexpr std::size_t kLargestSettingsFile = 1 << 20;

} // namespace

WriteResult replaceWholeFile(const std::string& path, std::string_view bytes) {
    return platform::replaceFileContents(path, bytes) ? WriteResult::Written
                                                      : WriteResult::NotWritten;
}

std::optional<std::string> readSmallFile(const std::string& path) {
    auto text = platform::readFileStart(path, kLargestSettingsFile);
    if (!text) {
        return std::nullopt;
    }
    // A missing or unreadable file yields nullopt.
    return *std::move(text);
}

} // namespace sonvark::settings
