#include "platform/MoveIntoPlace.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace sonvark::platform {

// Without MOVEFILE_COPY_ALLOWED: a copy could leave a part-written file under the final name,
// which is what the move is there to prevent.
Done moveIntoPlace(const std::string& from, const std::string& to) {
    if (!MoveFileExW(win32::systemPath(from).c_str(), win32::systemPath(to).c_str(),
                     MOVEFILE_REPLACE_EXISTING)) {
        return SystemError{static_cast<int>(GetLastError())};
    }
    return {};
}

} // namespace sonvark::platform
