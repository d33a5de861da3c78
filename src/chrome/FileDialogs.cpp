#include "chrome/FileDialogs.h"

#include "base/GetFile.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace sonvark::chrome {

int utf16Length(const std::string& text) {
    int length = 0;
    for (size_t position = 0; position < text.size();) {
        const auto step = platform::readUtf8(text, position);
        length += step.valid && step.codePoint > 0xFFFF ? 2 : 1;
        position += step.length;
    }
    return length;
}

namespace {

// The file buffer as the system fills it for a multiple selection: the folder and then each
// name, every item ended by a NUL, one more NUL after the last; a single file is its full path.
std::string multipleSelectionBuffer(const std::vector<std::string>& paths) {
    if (paths.size() == 1) {
        return paths.front() + '\0';
    }
    const std::string& first = paths.front();
    const auto slash = first.rfind('/');
    std::string buffer = slash == std::string::npos ? std::string() : first.substr(0, slash);
    if (buffer.empty() && slash == 0) {
        buffer = "/";
    }
    buffer += '\0';
    for (const auto& path : paths) {
        buffer += getFileName(path);
        buffer += '\0';
    }
    buffer += '\0';
    return buffer;
}

} // namespace

std::vector<std::pair<std::string, std::string>>
FileDialogs::filterPairs(const std::string& filter) {
    std::vector<std::string> items;
    size_t start = 0;
    for (;;) {
        const auto bar = filter.find('|', start);
        items.push_back(filter.substr(start, bar == std::string::npos ? bar : bar - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    // The system reads the list up to its first empty item, as a pair at a time.
    std::vector<std::pair<std::string, std::string>> pairs;
    for (size_t i = 0; i + 1 < items.size(); i += 2) {
        if (items[i].empty() || items[i + 1].empty()) {
            break;
        }
        pairs.emplace_back(items[i], items[i + 1]);
    }
    return pairs;
}

std::vector<std::string> FileDialogs::selectedFiles(const std::string& fileName) {
    std::vector<std::string> items;
    for (size_t start = 0; start < fileName.size();) {
        const auto end = std::min(fileName.find('\0', start), fileName.size());
        if (end == start) {
            break; // the empty item that ends the list
        }
        items.push_back(fileName.substr(start, end - start));
        start = end + 1;
    }
    if (items.size() <= 1) {
        return items;
    }
    const std::string folder = items.front();
    std::vector<std::string> paths;
    for (size_t i = 1; i < items.size(); ++i) {
        paths.push_back(folder.ends_with('/') ? folder + items[i] : folder + "/" + items[i]);
    }
    return paths;
}

void FileDialogs::setColor(std::int32_t RHS) {
    if (RHS < 0) {
        color_ = host_.systemColor(RHS & 0xFFFF);
    } else {
        color_ = static_cast<std::uint32_t>(RHS);
    }
}

bool FileDialogs::showOpen() {
    return showFileDialog(FileDialogRequest::Kind::Open);
}

bool FileDialogs::showSave() {
    return showFileDialog(FileDialogRequest::Kind::Save);
}

bool FileDialogs::showColor() {
    const auto chosen = host_.chooseColor(color_);
    if (!chosen) {
        return false;
    }
    color_ = *chosen;
    return true;
}

bool FileDialogs::showFileDialog(FileDialogRequest::Kind kind) {
    lastError_.reset();
    const bool multiple = (Flags & kOfnAllowMultiSelect) != 0;
    // The buffer is never shorter than the standard one, and as long as the caller asked for.
    const int capacity = std::clamp(MaxFileSize, 0, multiple ? kLongestSelection : kLongestPath);
    const int bufferSize = std::max(capacity, kFileNameBufferSize);
    if (utf16Length(FileName) > bufferSize || utf16Length(InitDir) > bufferSize) {
        lastError_ = DialogError::NameTooLong;
        return false;
    }

    FileDialogRequest request;
    request.kind = kind;
    request.title = DialogTitle;
    request.filters = filterPairs(Filter);
    request.selectedFilter = std::max(0, FilterIndex - 1);
    request.initialFolder = InitDir;
    request.initialName = FileName;
    request.defaultExtension = DefaultExt;
    request.allowMultiple = multiple;

    const auto chosen = host_.showFileDialog(request);
    if (!chosen || chosen->empty()) {
        return false;
    }

    // The chosen names and the NUL that ends them have to fit the buffer the dialog was given.
    std::string buffer =
        multiple ? multipleSelectionBuffer(*chosen) : chosen->front() + std::string(1, '\0');
    const int used = utf16Length(buffer);
    if (used > capacity) {
        lastError_ = DialogError::ResultTooLong;
        return false;
    }
    buffer.append(static_cast<size_t>(bufferSize - used), '\0');

    FileName = buffer;
    FileTitle.clear();
    if (!multiple) {
        FileName = chosen->front();
        if ((Flags & kOfnNoValidate) == 0) {
            FileTitle = getFileName(FileName);
            Title = FileTitle;
        }
    }
    return true;
}

} // namespace sonvark::chrome
