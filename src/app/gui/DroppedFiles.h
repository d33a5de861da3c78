#pragma once

#include <string>
#include <vector>

class QMimeData;

namespace sonvark::app {

// The full local names of the files a drop carries, in the order of the drop, UTF-8. Anything
// that is not a local file (text, a web address, a picture) yields nothing.
std::vector<std::string> droppedLocalFiles(const QMimeData* data);

} // namespace sonvark::app
