#include "chrome/BrowseForFolder.h"

namespace sonvark::chrome {

std::optional<std::string> BrowseForFolder(Host& host, const platform::CodePage& codePage) {
    const auto chosen = host.browseForFolder(kBrowseCaption);
    if (!chosen || chosen->empty()) {
        return std::nullopt;
    }
    return codePage.eightBitForm(*chosen);
}

} // namespace sonvark::chrome
