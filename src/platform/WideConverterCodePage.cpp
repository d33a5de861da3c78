#include "platform/CodePage.h"
#include "platform/Utf8.h"

namespace sonvark::platform {

namespace {

// The converter opens files through the wide functions without the long-path prefix, so a path
// reaches its file only below this many UTF-16 units (the terminating zero included).
constexpr std::size_t kShortPathUnits = 260;

// Unicode text as UTF-8 throughout: the command line is widened from it and read back into it by
// the converter, so nothing is lost on the way; only byte stretches that are not UTF-8 become
// "?", as they cannot be widened.
class WideConverterCodePage final : public CodePage {
public:
    std::string eightBitForm(std::string_view utf8) const override {
        return withQuestionMarks(utf8);
    }

    bool carriesPath(std::string_view path) const override {
        std::size_t units = 0;
        std::size_t position = 0;
        while (position < path.size()) {
            const Utf8Step step = readUtf8(path, position);
            if (!step.valid) {
                return false;
            }
            // Characters beyond the Basic Multilingual Plane take two UTF-16 units.
            units += step.codePoint >= 0x10000 ? 2 : 1;
            position += step.length;
        }
        return units < kShortPathUnits;
    }

    std::string decode(std::string_view bytes) const override { return withQuestionMarks(bytes); }

    // Named as UTF-8, since its output is read as UTF-8: a character split across two reads of
    // the converter's pipe is then held back until it is whole.
    std::string name() const override { return "UTF-8"; }
};

} // namespace

std::unique_ptr<CodePage> makeWideConverterCodePage() {
    return std::make_unique<WideConverterCodePage>();
}

} // namespace sonvark::platform
