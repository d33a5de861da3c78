/*
 * Hands the copy to the media module when mediaModule() returns one; without it the outcome is
 * Refused with an empty message, so the command runs instead.
 */
#include "engine/ffmpeg/PacketCopy.h"

#include "engine/ffmpeg/MediaModule.h"

namespace sonvark::engine {

bool copiesPacketsInProcess() {
    return mediaModule() != nullptr;
}

PacketCopyOutcome copyPackets(const PacketCopyPlan& plan, const CopyGoesOn& goOn) {
    const MediaModuleFunctions* module = mediaModule();
    if (module == nullptr) {
        return {PacketCopyOutcome::Kind::Refused, {}};
    }
    return module->copyPackets(plan, goOn);
}

} // namespace sonvark::engine
