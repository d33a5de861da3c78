#include "engine/ffmpeg/MediaReader.h"

#include "engine/ffmpeg/MediaModule.h"
#include "platform/FileSystem.h"

namespace sonvark::engine {

namespace {

// Reads through the media module, which is loaded only when the first file is read, so that a
// run that reads none (a plan, every file read before by the probe) never loads it.
class ModuleMediaReader : public MediaReader {
public:
    std::optional<MediaFacts> read(const std::string& path) const override {
        // Opening a named pipe that took the input's place would wait for a writer for ever.
        if (!platform::isRegularFile(path)) {
            return std::nullopt;
        }
        const MediaModuleFunctions* module = mediaModule();
        ModuleMediaFacts facts;
        if (module == nullptr || !module->readFile(path.c_str(), facts)) {
            return std::nullopt;
        }
        return mediaFacts(facts);
    }
};

} // namespace

std::unique_ptr<MediaReader> makeInProcessMediaReader() {
#if defined(SONVARK_MEDIA_MODULE_FILE) || defined(SONVARK_MEDIA_MODULE_LINKED)
    return std::make_unique<ModuleMediaReader>();
#else
    return nullptr;
#endif
}

std::optional<MediaFacts> readMediaFacts(std::string_view bytes) {
    const MediaModuleFunctions* module = mediaModule();
    ModuleMediaFacts facts;
    if (module == nullptr || !module->readBytes(bytes.data(), bytes.size(), facts)) {
        return std::nullopt;
    }
    return mediaFacts(facts);
}

} // namespace sonvark::engine
