#include "cli/NameList.h"

#include "platform/FileSystem.h"
#include "platform/StdPath.h"

#include <fstream>
#include <istream>

namespace sonvark::cli {

std::vector<std::string> readNameList(std::istream& in, NameSeparator separator) {
    const char end = separator == NameSeparator::Nul ? '\0' : '\n';
    std::vector<std::string> names;
    std::string name;
    while (std::getline(in, name, end)) {
        // A list written on Windows ends its lines with CR LF; no name of a line ends in CR.
        if (separator == NameSeparator::LineEnd && name.ends_with('\r')) {
            name.pop_back();
        }
        if (!name.empty()) {
            names.push_back(name);
        }
    }
    return names;
}

std::optional<std::vector<std::string>>
loadNameList(const std::string& source, std::istream& standardInput, NameSeparator separator) {
    if (source == "-") {
        std::vector<std::string> names = readNameList(standardInput, separator);
        if (standardInput.bad()) {
            return std::nullopt;
        }
        return names;
    }
    // A folder opens as a stream on some systems and then fails only at the first read.
    if (platform::isDirectory(source)) {
        return std::nullopt;
    }
    std::ifstream file(platform::stdPath(source), std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    std::vector<std::string> names = readNameList(file, separator);
    if (file.bad()) {
        return std::nullopt;
    }
    return names;
}

} // namespace sonvark::cli
