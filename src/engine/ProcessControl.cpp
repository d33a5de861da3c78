/*
 * Passes process ending by image name straight to the platform layer.
 */
#include "engine/ProcessControl.h"

#include "platform/ProcessList.h"

namespace sonvark::engine {

void killProcessByName(const std::string& imageName) {
    platform::killProcessByName(imageName);
}

} // namespace sonvark::engine
