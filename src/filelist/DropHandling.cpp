#include "filelist/DropHandling.h"

#include "filelist/RowLabels.h"

namespace sonvark::filelist {

namespace {

void hidePlaceholderWhenFilled(FileList& list, Host& host) {
    if (!list.empty()) {
        host.processEvents();
        list.setPlaceholderVisible(false);
    }
}

} // namespace

void DropOnOverlay(FileList& list, const std::vector<std::string>& fullNames, Host& host,
                   PathStaging& staging) {
    for (const auto& name : fullNames) {
        std::string queuePath = staging.QueuePath(name);
        list.append({std::move(queuePath), RowLabels::displayText(name, staging.codePage()),
                     RowLabels::formatByDrop(name)});
    }
    hidePlaceholderWhenFilled(list, host);
}

void DropOnListView(FileList& list, const std::vector<std::string>& names, Host& host) {
    for (const auto& name : names) {
        list.append({name, name, RowLabels::formatByDrop(name)});
    }
    hidePlaceholderWhenFilled(list, host);
}

} // namespace sonvark::filelist
