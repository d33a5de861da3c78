#include "engine/run/PlanPlace.h"

#include "platform/FileSystem.h"
#include "platform/ProcessList.h"
#include "platform/StagingFolder.h"

#include <utility>

namespace sonvark::engine {

PlanPlace preparePlanPlace(const std::string& programFolder, const std::string& stagingFolder,
                           ConverterLocation converter) {
    const std::string planFolder = platform::joinPath(stagingFolder, "plan");
    (void)platform::prepareStagingFolder(stagingFolder);
    (void)platform::prepareStagingFolder(planFolder);
    // The link of an earlier plan goes with the rest of its files, under whatever name the
    // system gave it.
    platform::emptyStagingFolder(planFolder);
    PlanPlace place{{programFolder, planFolder}, std::move(converter), false};
    const std::string link = platform::joinPath(planFolder, "conv");
    if (platform::linkProgram(place.converter.programPath, link)) {
        place.converter.programPath = link;
        place.ownConverter = true;
    }
    return place;
}

} // namespace sonvark::engine
