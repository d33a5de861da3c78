#include "engine/plan/SourceTitle.h"

#include "base/GetFile.h"

#ifdef SONVARK_HAVE_TAGLIB
#include <taglib/fileref.h>
#include <taglib/tag.h>
#endif

namespace sonvark::engine {

std::string sourceTitle(const std::string& input) {
#ifdef SONVARK_HAVE_TAGLIB
    // The audio properties are not read: only the tags are wanted, and reading the properties
    // of some formats scans the whole file.
    const TagLib::FileRef file(input.c_str(), false);
    if (!file.isNull() && file.tag() != nullptr) {
        const std::string title = file.tag()->title().to8Bit(true);
        if (title.find_first_not_of(" \t") != std::string::npos) {
            return title;
        }
    }
#endif
    return getBaseName(input);
}

} // namespace sonvark::engine
