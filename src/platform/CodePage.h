#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sonvark::platform {

// The system's 8-bit code page. Every text in Sonvark is UTF-8; the code page decides which of
// its characters survive a trip into 8 bits and back. On Linux that is every character, on a
// Western European Windows only those of Windows-1252. Tests use the Windows-1252 object to
// exercise the staging logic that only matters where names lose characters.
class CodePage {
public:
    virtual ~CodePage() = default;

    // The text converted into the code page and back: characters the code page lacks come
    // back as "?".
    virtual std::string eightBitForm(std::string_view utf8) const = 0;

    // Bytes written in the code page (for example a child's console output) as UTF-8 text.
    virtual std::string decode(std::string_view bytes) const = 0;

    virtual std::string name() const = 0;
};

std::unique_ptr<CodePage> makeUtf8CodePage();
std::unique_ptr<CodePage> makeWindows1252CodePage();

// The code page of the platform Sonvark runs on (UTF-8 on Linux).
std::unique_ptr<CodePage> makeSystemCodePage();

} // namespace sonvark::platform
