#pragma once

#include "engine/run/ConversionRun.h"

#include <string>

namespace sonvark::engine {

// Where a window's plan runs: a staging folder of its own inside the program's, and the
// converter it starts.
struct PlanPlace {
    RunFolders folders;
    ConverterLocation converter;
    // Whether the converter's path is the plan's alone, so that a plan closed early may end its
    // converter without ending a conversion's.
    bool ownConverter = false;
};

// Makes the plan's folder, emptied of an earlier plan's files, and gives the plan a converter
// path of its own (a link to the converter in that folder) so that a conversion going on and
// the plan never end each other's converters. Where no link can be made, the plan shares the
// converter's path and says so.
[[nodiscard]] PlanPlace preparePlanPlace(const std::string& programFolder,
                                         const std::string& stagingFolder,
                                         ConverterLocation converter);

} // namespace sonvark::engine
