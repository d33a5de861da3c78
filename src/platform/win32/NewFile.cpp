/*
 * Creates a file that must not already exist, marked hidden, and writes the given bytes into it. A
 * name already in use comes back as NameTaken rather than as an error. If a write or the close
 * fails, the file is deleted, so no part-written file is left under the name.
 */
#include "platform/NewFile.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace sonvark::platform {

Result<NewFile> createNewFile(const std::string& path, std::string_view bytes) {
    const HANDLE file = CreateFileW(win32::systemPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
            return NewFile::NameTaken;
        }
        return SystemError{static_cast<int>(error)};
    }
    DWORD error = 0;
    while (!bytes.empty() && error == 0) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
            error = GetLastError();
        } else if (written == 0) {
            // A write that takes nothing would otherwise be tried for ever.
            error = ERROR_WRITE_FAULT;
        }
        bytes.remove_prefix(written);
    }
    // A failed close is reported only when no write failed first, so the first error seen is the
    // one returned.
    if (!CloseHandle(file) && error == 0) {
        error = GetLastError();
    }
    if (error != 0) {
        DeleteFileW(win32::systemPath(path).c_str());
        return SystemError{static_cast<int>(error)};
    }
    return NewFile::Created;
}

} // namespace sonvark::platform
