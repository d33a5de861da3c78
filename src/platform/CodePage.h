#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace sonvark::platform {

// The system's 8-bit code page. Texts in Sonvark are UTF-8, paths are what the system gave; the
// code page decides which of them survive a trip into 8 bits and back. On Linux a path is bytes
// and reaches the converter's argument list as those very bytes, so everything survives, names
// that are not UTF-8 included; on a Western European Windows only the characters of
// Windows-1252 do. Tests use the Windows-1252 object to exercise the staging logic that only
// matters where names lose characters.
class CodePage {
public:
    virtual ~CodePage() = default;

    // The text converted into the code page and back: characters the code page lacks come
    // back as "?".
    virtual std::string eightBitForm(std::string_view utf8) const = 0;

    // True when every path keeps its bytes on the way to the converter, so that a file never
    // needs a staged copy to be named.
    [[nodiscard]] virtual bool keepsEveryPath() const { return false; }

    // True when the path reaches the converter as it is and the converter can open the file by
    // it, so that the path needs no staged copy: by default, when its 8-bit form is the path.
    [[nodiscard]] virtual bool carriesPath(std::string_view path) const {
        return eightBitForm(path) == path;
    }

    // Bytes written in the code page (for example a child's console output) as UTF-8 text.
    virtual std::string decode(std::string_view bytes) const = 0;

    virtual std::string name() const = 0;
};

std::unique_ptr<CodePage> makeUtf8CodePage();
std::unique_ptr<CodePage> makeWindows1252CodePage();

// The code page of a converter that reads its command line as wide text and opens files by
// their wide names, as the Windows FFmpeg does: every name in Unicode reaches it whole, in any
// script, and it writes its console output in UTF-8. What it cannot open is a path of 260 or
// more UTF-16 units (it adds no long-path prefix) or bytes that are not Unicode at all.
std::unique_ptr<CodePage> makeWideConverterCodePage();

// The code page of the platform Sonvark runs on (UTF-8, keeping every byte, on Linux).
std::unique_ptr<CodePage> makeSystemCodePage();

} // namespace sonvark::platform
