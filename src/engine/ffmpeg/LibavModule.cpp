#include "engine/ffmpeg/LibavModule.h"

extern "C" {

// The one function the module shows to the program that loads it; everything else stays
// hidden inside the module.
__attribute__((visibility("default"))) const sonvark::engine::MediaModuleFunctions*
sonvarkMediaModule() {
    static const sonvark::engine::MediaModuleFunctions functions{
        sonvark::engine::kMediaModuleVersion, &sonvark::engine::libav::readFile,
        &sonvark::engine::libav::readBytes, &sonvark::engine::libav::copyPackets};
    return &functions;
}
}
