#include "engine/ffmpeg/MediaModule.h"

#include "base/InstallLayout.h"
#include "base/ProgramPaths.h"
#include "engine/ffmpeg/MediaChapter.h"
#include "platform/LoadableModule.h"
#include "platform/ProgramFolder.h"

namespace sonvark::engine {

#if defined(SONVARK_MEDIA_MODULE_FILE)

const MediaModuleFunctions* loadMediaModule(const std::string& path) {
    auto module = platform::LoadableModule::load(path);
    if (!module) {
        return nullptr;
    }
    using Entry = const MediaModuleFunctions* (*)();
    const auto entry = reinterpret_cast<Entry>(module->function(kMediaModuleEntry));
    if (entry == nullptr) {
        return nullptr;
    }
    const MediaModuleFunctions* functions = entry();
    if (functions == nullptr || functions->version != kMediaModuleVersion) {
        return nullptr;
    }
    // The module stays loaded for the rest of the process although its handle object goes
    // here: a loaded module is never unloaded, so its table stays in use.
    return functions;
}

const MediaModuleFunctions* mediaModule() {
    // Loaded once, by whichever thread asks first; the others wait for it (a static's
    // initialisation is thread-safe).
    static const MediaModuleFunctions* const loaded = []() -> const MediaModuleFunctions* {
        const std::string folder = platform::programFolder();
        if (folder.empty()) {
            return nullptr;
        }
        // Beside the executable, as in the build folder and a program folder; then where an
        // installed tree keeps it.
        for (const std::string& candidate :
             {folder + "/" + SONVARK_MEDIA_MODULE_FILE,
              joinRelative(folder, kInstalledModuleFolder) + "/" + SONVARK_MEDIA_MODULE_FILE}) {
            if (const MediaModuleFunctions* functions = loadMediaModule(candidate)) {
                return functions;
            }
        }
        return nullptr;
    }();
    return loaded;
}

#elif defined(SONVARK_MEDIA_MODULE_LINKED)

const MediaModuleFunctions* loadMediaModule(const std::string&) {
    return nullptr;
}

const MediaModuleFunctions* mediaModule() {
    return sonvarkMediaModule();
}

#else

const MediaModuleFunctions* loadMediaModule(const std::string&) {
    return nullptr;
}

const MediaModuleFunctions* mediaModule() {
    return nullptr;
}

#endif

MediaFacts mediaFacts(const ModuleMediaFacts& read) {
    MediaFacts facts;
    facts.containers = read.containers;
    setDuration(facts, read.durationMicroseconds);
    facts.audioCodec = read.audioCodec;
    facts.sampleRate = read.sampleRate;
    facts.channels = read.channels;
    facts.hasVideo = read.hasVideo;
    // A chapter time the probe's reader would not take leaves the chapter out, as the probe
    // text's reader does.
    for (const ModuleChapter& chapter : read.chapters) {
        const auto start = chapterMilliseconds(chapter.startSeconds);
        const auto end = chapterMilliseconds(chapter.endSeconds);
        if (!start || !end) {
            continue;
        }
        facts.chapters.push_back(
            MediaChapter{*start, *end, chapter.title ? probeShownText(*chapter.title) : ""});
    }
    return facts;
}

} // namespace sonvark::engine
