// How long the add-a-folder command takes to bring a tree of 20,000 files into the list view,
// against `find` listing the same tree, and how long the window goes without processing events
// meanwhile. The goal is every row shown within one second. The folder is added as the window
// adds it: in slices, one per pass of the event loop, from a zero-interval timer.
#include "base/Host.h"
#include "chrome/BrowseForFolder.h"
#include "filelist/AddFolder.h"
#include "filelist/gui/FileListTableModel.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QEventLoop>
#include <QTableView>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFolders = 200;
constexpr int kFilesPerFolder = 100;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// Answers the folder browser with the tree.
class BenchHost : public sonvark::Host {
public:
    explicit BenchHost(std::string folder) : folder_(std::move(folder)) {}

    void showMessage(const std::string&, const std::string&, sonvark::MessageIcon) override {}
    bool openInShell(const std::string&) override { return true; }
    void playSound(const std::string&) override {}
    std::optional<std::string> browseForFolder(const std::string&) override { return folder_; }
    std::optional<std::vector<std::string>>
    showFileDialog(const sonvark::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return std::nullopt; }
    std::uint32_t systemColor(int) override { return 0; }

private:
    std::string folder_;
};

std::string makeTree() {
    std::string root = "/tmp/sonvark-bench-XXXXXX";
    if (::mkdtemp(root.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    for (int folder = 0; folder < kFolders; ++folder) {
        const std::string path = root + "/album " + std::to_string(folder);
        std::filesystem::create_directory(path);
        for (int file = 0; file < kFilesPerFolder; ++file) {
            std::ofstream(path + "/track " + std::to_string(file) + ".mp3");
        }
    }
    return root;
}

// Runs `find DIR -type f` and counts the lines it prints.
long findFiles(const std::string& root) {
    const std::string command = "find '" + root + "' -type f";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return -1;
    }
    long lines = 0;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        ++lines;
    }
    ::pclose(pipe);
    return lines;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const std::string root = makeTree();

    sonvark::filelist::FileList list;
    sonvark::filelist::FileListTableModel model(list);
    QTableView view;
    view.setModel(&model);
    view.resize(455, 274);
    view.show();
    QCoreApplication::processEvents();

    // The first rows arrive when the search has ended.
    Clock::time_point firstRows;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&] {
        if (firstRows == Clock::time_point()) {
            firstRows = Clock::now();
        }
    });

    const auto codePage = sonvark::platform::makeSystemCodePage();
    BenchHost host(root);
    const auto addStart = Clock::now();
    // As the window does it: the folder is asked for, then each slice runs from the event loop.
    // The longest slice is the longest stretch in which the window processes no event.
    double longestGap = 0;
    long slices = 0;
    sonvark::filelist::FolderAdding adding(list, sonvark::chrome::browseForFolder(host, *codePage));
    QEventLoop loop;
    QTimer sliceTimer;
    sliceTimer.setInterval(0);
    QObject::connect(&sliceTimer, &QTimer::timeout, [&] {
        const auto sliceStart = Clock::now();
        const bool more = adding.step();
        longestGap = std::max(longestGap, millisecondsBetween(sliceStart, Clock::now()));
        ++slices;
        if (!more) {
            sliceTimer.stop();
            loop.quit();
        }
    });
    sliceTimer.start();
    loop.exec();
    const sonvark::filelist::SearchReport report = adding.takeReport();
    QCoreApplication::processEvents();
    view.viewport()->repaint();
    const auto addEnd = Clock::now();
    const double addMs = millisecondsBetween(addStart, addEnd);
    const int rows = model.rowCount();

    const auto findStart = Clock::now();
    const long found = findFiles(root);
    const double findMs = millisecondsBetween(findStart, Clock::now());

    std::filesystem::remove_all(root);

    std::printf("tree: %d files in %d folders\n", kFolders * kFilesPerFolder, kFolders);
    std::printf("addFolder until every row is in the view: %.1f ms (%d rows)\n", addMs, rows);
    std::printf("folders the search could not read:        %zu\n", report.skippedFolders.size());
    std::printf("find -type f on the same tree:            %.1f ms (%ld files)\n", findMs, found);
    std::printf("ratio addFolder / find:                   %.2f\n", addMs / findMs);
    std::printf("  of which searching the tree:            %.1f ms\n",
                millisecondsBetween(addStart, firstRows));
    std::printf("  of which adding and showing the rows:   %.1f ms\n",
                millisecondsBetween(firstRows, addEnd));
    std::printf("longest stretch without processing events: %.2f ms (%ld slices)\n", longestGap,
                slices);
    std::printf("goal, rows shown within 1000 ms:          %s\n", addMs <= 1000 ? "met" : "missed");
    return rows == kFolders * kFilesPerFolder ? 0 : 1;
}
