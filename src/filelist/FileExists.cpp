/*
 * Tests whether a path names an existing entry that is not a folder, using its 8-bit code-page
 * form.
 */
#include "filelist/FileExists.h"

#include "platform/FileSystem.h"

namespace sonvark::filelist {

bool fileExists(const std::string& path, const platform::CodePage& codePage) {
    return platform::isExistingNonFolder(codePage.eightBitForm(path));
}

} // namespace sonvark::filelist
