#include "app/gui/DroppedFiles.h"

#include <QMimeData>
#include <QUrl>

namespace sonvark::app {

std::vector<std::string> droppedLocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            const QString name = url.toLocalFile();
            if (!name.isEmpty()) {
                files.push_back(name.toStdString());
            }
        }
    }
    return files;
}

} // namespace sonvark::app
