#pragma once

#include "platform/Result.h"

#include <string>
#include <string_view>

namespace sonvark::platform {

enum class NewFile {
    Created,   // the name was free, and the file now holds the bytes
    NameTaken, // a file (or anything else) already has the name; nothing was changed
};

// Creates a file under a name that nothing has yet, in one step of the file system (O_EXCL,
// CREATE_NEW): of several processes that try one name at once, exactly one gets Created. It is
// the way processes that share nothing but a folder agree on who owns a name there.
Result<NewFile> createNewFile(const std::string& path, std::string_view bytes);

} // namespace sonvark::platform
