#include "app/gui/DroppedFiles.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>

namespace sonvark::app {

namespace {

// A Linux file name is bytes that need not be UTF-8. A file manager puts such a name into the
// drop's URL with its bytes percent-encoded; decoding the URL into text would turn them into
// U+FFFD and name another file, so the bytes are taken from the encoded path itself.
std::string localPathBytes(const QUrl& url) {
    if (!url.host().isEmpty()) {
        return QFile::encodeName(url.toLocalFile()).toStdString();
    }
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

} // namespace

std::vector<std::string> droppedLocalFiles(const QMimeData* data) {
    std::vector<std::string> files;
    if (data == nullptr || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            const std::string name = localPathBytes(url);
            if (!name.empty()) {
                files.push_back(name);
            }
        }
    }
    return files;
}

} // namespace sonvark::app
