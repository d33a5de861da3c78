/*
 * Implements the host interface with Qt widgets and services. Each dialog and message box is owned
 * by owner_, which is a guarded pointer, so a box has no parent when no owner was set or the owner
 * has gone. Paths move between the core's byte strings and QString through QFile's name decoding
 * and encoding in both directions, so that bytes that are not UTF-8 still name the same file.
 * Message text goes through UTF-8. playSound blocks in a local event loop until the sound ends,
 * fails or runs out of time, and beeps when it could not play. Colours cross through the
 * conversion helpers.
 */
#include "app/gui/QtHost.h"

#include "app/gui/HostConversions.h"

#include <QApplication>
#include <QAudioDevice>
#include <QColorDialog>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QMediaDevices>
#include <QMessageBox>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace sonvark::app {

namespace {

// A sound that never reports its end (a stalled audio device) must not hold up the end of a
// run for ever; the reminder sound is a few seconds long.
constexpr int kLongestSoundMilliseconds = 10000;

// Used for titles, messages and captions, which the core holds as UTF-8.
QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

// A path is the file system's bytes; Qt's own file name conversion reads them.
QString fromPath(const std::string& path) {
    return QFile::decodeName(QByteArray(path.data(), static_cast<qsizetype>(path.size())));
}

} // namespace

void QtHost::showMessage(const std::string& text, const std::string& title, MessageIcon icon) {
    QMessageBox box(messageBoxIcon(icon), fromUtf8(title), fromUtf8(text), QMessageBox::Ok, owner_);
    box.exec();
}

bool QtHost::openInShell(const std::string& path) {
    // The result is openUrl's own, which is false when nothing opened the path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(fromPath(path)));
}

void QtHost::playSound(const std::string& wavPath) {
    // When there is no audio output, the sound file is never loaded; a beep stands in for it.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        QApplication::beep();
        return;
    }
    QSoundEffect effect;
    QEventLoop loop;
    bool started = false;
    // Loading may finish now or later. The started flag makes play() run only once, whichever of
    // the two paths sees Ready first.
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error) {
            loop.quit();
        } else if (effect.status() == QSoundEffect::Ready && !started) {
            started = true;
            effect.play();
        }
    });
    // The loop ends when playing turns false, which is when the sound has finished.
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying()) {
            loop.quit();
        }
    });
    // The timer belongs to the loop, so it can only quit this loop, and it does so after 10
    // seconds at the latest.
    QTimer::singleShot(kLongestSoundMilliseconds, &loop, &QEventLoop::quit);
    // The source is set after the connections are made, so a status change raised during setSource
    // is still caught.
    effect.setSource(QUrl::fromLocalFile(fromUtf8(wavPath)));
    if (effect.status() == QSoundEffect::Ready && !started) {
        started = true;
        effect.play();
    }
    // If the load has already failed, the loop is skipped altogether.
    if (effect.status() != QSoundEffect::Error) {
        loop.exec();
    }
    // A missing file ends in Error and a beep; so does a load still unfinished when the timer runs
    // out.
    if (!started || effect.status() == QSoundEffect::Error) {
        QApplication::beep();
    }
}

std::optional<std::string> QtHost::browseForFolder(const std::string& caption) {
    const QString folder = QFileDialog::getExistingDirectory(owner_, fromUtf8(caption));
    // An empty name means the user cancelled.
    if (folder.isEmpty()) {
        return std::nullopt;
    }
    return QFile::encodeName(folder).toStdString();
}

std::optional<std::vector<std::string>> QtHost::showFileDialog(const FileDialogRequest& request) {
    QFileDialog dialog(owner_, fromUtf8(request.title), fromPath(request.initialFolder));
    const bool open = request.kind == FileDialogRequest::Kind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    if (open) {
        dialog.setFileMode(request.allowMultiple ? QFileDialog::ExistingFiles
                                                 : QFileDialog::ExistingFile);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    const QStringList filters = nameFilters(request.filters);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // A filter index outside the list is ignored. With 3 filters, an index of 3 leaves the
        // dialog's own default in place.
        if (request.selectedFilter >= 0 && request.selectedFilter < filters.size()) {
            dialog.selectNameFilter(filters.at(request.selectedFilter));
        }
    }
    if (!request.initialName.empty()) {
        dialog.selectFile(fromPath(request.initialName));
    }
    if (!request.defaultExtension.empty()) {
        dialog.setDefaultSuffix(fromUtf8(request.defaultExtension));
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    std::vector<std::string> chosen;
    for (const QString& file : dialog.selectedFiles()) {
        chosen.push_back(QFile::encodeName(file).toStdString());
    }
    // An accepted dialog with no file gives nullopt too, so a value always holds at least one
    // path.
    if (chosen.empty()) {
        return std::nullopt;
    }
    return chosen;
}

std::optional<std::uint32_t> QtHost::chooseColor(std::uint32_t initial) {
    const QColor chosen = QColorDialog::getColor(colorFromSystemValue(initial), owner_);
    // The colour is invalid when the user cancels.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return systemValueFromColor(chosen);
}

std::uint32_t QtHost::systemColor(int index) {
    return systemValueFromColor(paletteColorForSystemIndex(QApplication::palette(), index));
}

} // namespace sonvark::app
