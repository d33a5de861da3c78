#pragma once

#include "platform/Result.h"

#include <string>

namespace sonvark::platform {

// Gives a complete file its final name in one step: a file already under that name is replaced,
// and nobody ever sees the name missing or naming a part-written file. Both paths lie on one
// volume (one folder, or a folder and its sub-folder), where the step is a rename and never a
// copy. On failure nothing changed: a source that
// is not there (ENOENT, ERROR_FILE_NOT_FOUND), a target that is a folder, a target Windows keeps
// open without letting it be replaced.
Done moveIntoPlace(const std::string& from, const std::string& to);

} // namespace sonvark::platform
