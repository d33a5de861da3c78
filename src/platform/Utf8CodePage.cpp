#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace sonvark::platform {

namespace {

// UTF-8 as an 8-bit code page: every character survives; only byte stretches that are not
// UTF-8 at all become "?", so that no broken text is passed on to a file name or a message.
class Utf8CodePage final : public CodePage {
public:
    std::string eightBitForm(std::string_view utf8) const override { return cleaned(utf8); }
    std::string decode(std::string_view bytes) const override { return cleaned(bytes); }
    std::string name() const override { return "UTF-8"; }

private:
    static std::string cleaned(std::string_view text) {
        std::string out;
        out.reserve(text.size());
        std::size_t position = 0;
        while (position < text.size()) {
            const Utf8Step step = readUtf8(text, position);
            if (step.valid) {
                out.append(text.substr(position, step.length));
            } else {
                out.push_back('?');
            }
            position += step.length;
        }
        return out;
    }
};

} // namespace

std::unique_ptr<CodePage> makeUtf8CodePage() {
    return std::make_unique<Utf8CodePage>();
}

} // namespace sonvark::platform
