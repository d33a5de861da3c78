#include "platform/HiddenFolder.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace sonvark::platform {

bool leadingDotHidesNames() {
    return false;
}

// The attribute is set as the folder is made, so that it is never seen without it.
Done createHiddenFolder(const std::string& path) {
    const std::wstring folder = win32::systemPath(path);
    if (!CreateDirectoryW(folder.c_str(), nullptr)) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    if (!SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_HIDDEN)) {
        const DWORD error = GetLastError();
        RemoveDirectoryW(folder.c_str());
        return SystemError{static_cast<int>(error)};
    }
    return {};
}

// RemoveDirectory removes only an empty folder; a junction or a folder link at the path is
// refused rather than removed, so that nothing it points at is ever touched.
Done removeEmptyFolder(const std::string& path) {
    const std::wstring folder = win32::systemPath(path);
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        return SystemError{ERROR_ACCESS_DENIED};
    }
    if (!RemoveDirectoryW(folder.c_str())) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    return {};
}

} // namespace sonvark::platform
