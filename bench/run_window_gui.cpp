// How the main window fares while it converts: a generated three-minute file is converted to
// MP3 in 60-second pieces by the window's own run (Qt offscreen, started by a click on the
// start image), and the longest stretch in which the window processes no event is measured
// with a 1 ms timer of the benchmark's own. The same probe and conversion commands run back to
// back with posix_spawn and waitpid give the time the run is compared with. Three rounds, the
// two ways taking turns.
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "app/gui/MainWindow.h"
#include "chrome/gui/ImageButton.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "platform/CodePage.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTimer>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 3;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct WindowRun {
    double milliseconds = 0;
    double longestStretch = 0;
    long answers = 0;
    int converted = 0;
};

// One run through the window, from the click to the end of the run.
WindowRun runThroughTheWindow(sonvark::app::MainWindow& window, const std::string& input) {
    using sonvark::engine::RunReport;
    window.fileList().append({input, input, "WAV"});
    WindowRun result;
    Clock::time_point last = Clock::now();
    QTimer probe;
    probe.setInterval(1);
    probe.setTimerType(Qt::PreciseTimer);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto now = Clock::now();
        result.longestStretch = std::max(result.longestStretch, millisecondsBetween(last, now));
        last = now;
        ++result.answers;
    });
    const auto start = Clock::now();
    probe.start();
    last = Clock::now();
    sonvark::bench::click(window.convertImage());
    // The run is over once it has been seen running and is no longer; a run refused before it
    // began ends the wait as well.
    bool seenRunning = false;
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const RunReport::Ending ending = window.conversionRun().lastReport().ending;
        if (window.conversionRun().running()) {
            seenRunning = true;
        } else if (seenRunning || ending == RunReport::Ending::Refused ||
                   ending == RunReport::Ending::Stopped) {
            break;
        }
    }
    result.milliseconds = millisecondsBetween(start, Clock::now());
    probe.stop();
    result.converted = window.conversionRun().lastReport().converted;
    return result;
}

} // namespace

int main(int argc, char** argv) {
    using namespace sonvark;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);

    std::string pattern = (fs::temp_directory_path() / "sonvark-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path root = pattern;
    // The staging folder is left for the window to make: it must be this user's alone.
    for (const char* folder : {"program", "out", "raw", "data"}) {
        fs::create_directories(root / folder);
    }
    const std::string name = "svwin" + std::to_string(getpid() % 100000);
    fs::create_symlink(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", root / "data" / name);
    const engine::ConverterLocation converter{(root / "data" / name).string()};

    const std::string input = (root / "tone.wav").string();
    if (!bench::writeTone(input, 440, 180)) {
        return 1;
    }

    bench::SleepingHost host;
    const auto codePage = platform::makeSystemCodePage();
    const auto shown = bench::openWindow(root, root / "out", host, *codePage, converter);
    app::MainWindow& window = *shown;

    settings::ConversionChoices rawChoices = window.windowModel().currentChoices();
    rawChoices.outputFolder = (root / "raw").string();
    const engine::ConverterSettings rawSettings{settings::typedChoices(rawChoices),
                                                rawChoices.outputFolder,
                                                (root / "program").string(),
                                                (root / "staging").string(),
                                                input,
                                                {}};

    std::vector<double> raw;
    std::vector<double> viaWindow;
    double longest = 0;
    long answers = 0;
    int converted = 0;
    for (int round = 0; round < kRounds; ++round) {
        auto rawRound = [&] {
            const auto start = Clock::now();
            bench::runProbeAndConversionDirect(rawSettings, converter.programPath);
            raw.push_back(millisecondsBetween(start, Clock::now()));
        };
        auto windowRound = [&] {
            const WindowRun run = runThroughTheWindow(window, input);
            viaWindow.push_back(run.milliseconds);
            longest = std::max(longest, run.longestStretch);
            answers += run.answers;
            converted += run.converted;
        };
        if (round % 2 == 0) {
            rawRound();
            windowRound();
        } else {
            windowRound();
            rawRound();
        }
    }

    std::printf("Rounds: %d, files converted through the window: %d\n", kRounds, converted);
    std::printf("Raw commands:       median %.1f ms\n", bench::median(raw));
    std::printf("Window's run:       median %.1f ms (click to end, incl. the 100 ms start timer)\n",
                bench::median(viaWindow));
    std::printf("Ratio (window / raw): %.3f\n", bench::median(viaWindow) / bench::median(raw));
    std::printf("Longest stretch without processing window events: %.2f ms (%ld answers of a "
                "1 ms timer)\n",
                longest, answers);
    window.close();
    fs::remove_all(root);
    return converted == kRounds ? 0 : 1;
}
