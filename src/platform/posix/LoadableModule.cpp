#include "platform/LoadableModule.h"

#include <dlfcn.h>

namespace sonvark::platform {

std::unique_ptr<LoadableModule> LoadableModule::load(const std::string& path) {
    // Every symbol is bound at once, so that a module that does not fit this system fails here
    // rather than in the middle of its work; its symbols stay its own (RTLD_LOCAL), so that the
    // libraries it brings cannot stand in for the program's.
    void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<LoadableModule>(new LoadableModule(handle));
}

void* LoadableModule::function(const char* name) const {
    return ::dlsym(handle_, name);
}

LoadableModule::~LoadableModule() {
    // The handle is kept open: functions taken from the module may still be held, and a
    // library like libavformat is not made to be unloaded and loaded again.
}

} // namespace sonvark::platform
