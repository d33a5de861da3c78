#include "platform/CodePage.h"

namespace sonvark::platform {

// Linux file names are bytes and consoles speak UTF-8, so no byte of a name is lost on the way
// to the converter's command line.
std::unique_ptr<CodePage> makeSystemCodePage() {
    return makeUtf8CodePage();
}

} // namespace sonvark::platform
