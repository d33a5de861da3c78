#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace sonvark::platform {

namespace {

// UTF-8 as the 8-bit code page of Linux. A Linux path is bytes that are usually, but not
// always, UTF-8 (a Latin-1 name copied from an old disk, say), and the converter takes its
// arguments as bytes: so the 8-bit form is the path itself, byte for byte, and a name that is
// not UTF-8 still names its file. What the converter writes to its console is only shown, so
// there byte stretches that are not UTF-8 at all become "?", and no broken text reaches a
// message.
class Utf8CodePage final : public CodePage {
public:
    std::string eightBitForm(std::string_view utf8) const override { return std::string(utf8); }
    bool keepsEveryPath() const override { return true; }
    std::string decode(std::string_view bytes) const override { return withQuestionMarks(bytes); }
    std::string name() const override { return "UTF-8"; }
};

} // namespace

std::unique_ptr<CodePage> makeUtf8CodePage() {
    return std::make_unique<Utf8CodePage>();
}

} // namespace sonvark::platform
