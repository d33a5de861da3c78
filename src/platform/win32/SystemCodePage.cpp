#include "platform/CodePage.h"
#include "platform/win32/WideText.h"

#include <windows.h>

namespace sonvark::platform {

namespace {

// The system's ANSI code page, which a program that hands its converter an 8-bit command line
// speaks: characters it lacks become "?", so a file whose name holds one has to be staged under
// a name that survives.
class AnsiCodePage : public CodePage {
public:
    explicit AnsiCodePage(UINT codePage) : codePage_(codePage) {}

    std::string eightBitForm(std::string_view utf8) const override {
        return decode(encode(win32::wide(utf8)));
    }

    std::string decode(std::string_view bytes) const override {
        if (bytes.empty()) {
            return {};
        }
        const int length = MultiByteToWideChar(codePage_, 0, bytes.data(),
                                               static_cast<int>(bytes.size()), nullptr, 0);
        std::wstring text(static_cast<size_t>(length), L'\0');
        MultiByteToWideChar(codePage_, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(),
                            length);
        return win32::utf8(text);
    }

    std::string name() const override { return "Windows code page " + std::to_string(codePage_); }

private:
    // No "best fit": a character the code page lacks must come back as "?", never as a
    // look-alike that names another file.
    std::string encode(const std::wstring& text) const {
        if (text.empty()) {
            return {};
        }
        const int length =
            WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, text.data(),
                                static_cast<int>(text.size()), nullptr, 0, "?", nullptr);
        std::string bytes(static_cast<size_t>(length), '\0');
        WideCharToMultiByte(codePage_, WC_NO_BEST_FIT_CHARS, text.data(),
                            static_cast<int>(text.size()), bytes.data(), length, "?", nullptr);
        return bytes;
    }

    UINT codePage_;
};

} // namespace

std::unique_ptr<CodePage> makeSystemCodePage() {
    const UINT codePage = GetACP();
    if (codePage == 1252) {
        return makeWindows1252CodePage();
    }
    // With UTF-8 as its code page the system keeps every name whole, as Linux does.
    if (codePage == CP_UTF8) {
        return makeUtf8CodePage();
    }
    return std::make_unique<AnsiCodePage>(codePage);
}

} // namespace sonvark::platform
