#pragma once

// The shared fixtures now live in tests/support; these names keep tests written against the
// older header building.
#include "../support/TemporaryFolder.h"

namespace sonvark::platform::testing {

using test::entryExists;
using test::EnvironmentOverride;
using test::makeFolder;
using test::makeLink;
using test::permissionsOf;
using test::readFile;
using test::TemporaryFolder;
using test::writeFile;

} // namespace sonvark::platform::testing
