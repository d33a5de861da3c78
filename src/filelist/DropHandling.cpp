/*
 * Sorts dropped names into folders and other entries, and adds the dropped files to the list. Each
 * entry that whyNotQueueable refuses is collected with its reason instead of being added. The
 * overlay route passes each path through PathStaging; the list-view route queues the name as
 * given. Either way, the placeholder is hidden once the list has an entry.
 */
#include "filelist/DropHandling.h"

#include "filelist/RowLabels.h"
#include "platform/FileSystem.h"

namespace sonvark::filelist {

namespace {

// This only hides the placeholder, so a drop in which every name is refused leaves it as it was.
void hidePlaceholderWhenFilled(FileList& list) {
    if (!list.empty()) {
        list.setPlaceholderVisible(false);
    }
}

} // namespace

DroppedNames partDroppedFolders(const std::vector<std::string>& names) {
    DroppedNames parted;
    for (const auto& name : names) {
        (platform::isDirectory(name) ? parted.folders : parted.others).push_back(name);
    }
    return parted;
}

std::vector<NotAdded> dropOnOverlay(FileList& list, const std::vector<std::string>& fullNames,
                                    PathStaging& staging) {
    std::vector<NotAdded> notAdded;
    for (const auto& name : fullNames) {
        if (auto refusal = whyNotQueueable(name)) {
            notAdded.push_back(std::move(*refusal));
            continue;
        }
        std::string queuePath = staging.queuePath(name);
        // The original path is kept only when staging gave another queue path, so an empty value
        // means the file is queued under its own name.
        std::string original = queuePath == name ? std::string() : name;
        list.append({std::move(queuePath), RowLabels::displayText(name, staging.codePage()),
                     RowLabels::formatByDrop(name), std::move(original)});
    }
    hidePlaceholderWhenFilled(list);
    return notAdded;
}

std::vector<NotAdded> dropOnListView(FileList& list, const std::vector<std::string>& names) {
    std::vector<NotAdded> notAdded;
    for (const auto& name : names) {
        if (auto refusal = whyNotQueueable(name)) {
            notAdded.push_back(std::move(*refusal));
            continue;
        }
        // Here the dropped name itself is the queue path, with no staging and no original path.
        list.append({name, RowLabels::shownPath(name), RowLabels::formatByDrop(name)});
    }
    hidePlaceholderWhenFilled(list);
    return notAdded;
}

std::string notAddedFilesMessage(const std::vector<NotAdded>& paths) {
    return notAddedMessage("These were not added to the list:", paths);
}

} // namespace sonvark::filelist
