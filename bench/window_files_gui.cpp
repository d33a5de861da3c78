// The window against the command line and against the plain segmenting commands: ten generated
// three-minute WAV files are cut into 60-second MP3 pieces (1) by the main window's own run
// (Qt offscreen, started by a click on the start image, with Files at once as given),
// (2) by `sonvark-cli --jobs N` on the same files, and (3) by one segmenting FFmpeg command per
// file, one after another (`conv -i IN -f segment -segment_time 60 ... OUT%05d.mp3`). The three
// take turns, one warm-up and then five rounds (SONVARK_BENCH_ROUNDS), and the medians of each
// round's own ratios to the segmenting commands are printed.
//
//   bench_window_files_gui [FILES_AT_ONCE] [FILES]
#include "BenchSupport.h"
#include "BenchWindow.h"
#include "app/gui/MainWindow.h"
#include "chrome/gui/ImageButton.h"
#include "settings/OptionsFile.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// One run of the window over the files, from the click to the end of the run: the files
// converted.
int runThroughTheWindow(sonvark::app::MainWindow& window, const std::vector<std::string>& inputs) {
    using sonvark::engine::RunReport;
    for (const std::string& input : inputs) {
        window.fileList().append({input, input, "WAV"});
    }
    sonvark::bench::click(window.convertImage());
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
    return window.conversionRun().lastReport().converted;
}

void emptyFolder(const fs::path& folder) {
    fs::remove_all(folder);
    fs::create_directories(folder);
}

} // namespace

int main(int argc, char** argv) {
    using namespace sonvark;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int filesAtOnce = argc > 1 ? std::atoi(argv[1]) : 1;
    const int fileCount = argc > 2 ? std::atoi(argv[2]) : 10;
    const char* roundsText = std::getenv("SONVARK_BENCH_ROUNDS");
    const int rounds = roundsText != nullptr ? std::max(1, std::atoi(roundsText)) : 5;
    QApplication application(argc, argv);

    std::string pattern = (fs::temp_directory_path() / "sonvark-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path root = pattern;
    for (const char* folder : {"program", "config", "in", "window", "cli", "segments"}) {
        fs::create_directories(root / folder);
    }
    // The window uses the program's own converter, as the installed program does, and reads
    // lengths in process as the program does.
    const engine::ConverterLocation converter{
        (fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv").string(), true};

    std::vector<std::string> inputs;
    for (int index = 0; index < fileCount; ++index) {
        const std::string input =
            (root / "in" / ("tone" + std::to_string(index) + ".wav")).string();
        if (!bench::writeTone(input, 300 + 20 * index, 180)) {
            return 1;
        }
        inputs.push_back(input);
    }
    settings::OptionValues options;
    options.filesAtOnce = static_cast<std::int16_t>(filesAtOnce);
    for (const char* folder : {"config", "program"}) {
        std::ofstream(root / folder / "options.ini", std::ios::binary)
            << settings::OptionsFile::render(options);
    }

    bench::SleepingHost host;
    const auto codePage = platform::makeSystemCodePage();
    const auto shown = bench::openWindow(root, root / "window", host, *codePage, converter);
    app::MainWindow& window = *shown;
    if (window.optionValues().filesAtOnce != filesAtOnce) {
        std::fprintf(stderr, "the window did not take Files at once = %d\n", filesAtOnce);
        return 1;
    }

    auto segments = [&] {
        emptyFolder(root / "segments");
        for (const std::string& input : inputs) {
            bench::runDirect(
                {converter.programPath, "-i", input, "-f", "segment", "-segment_time", "60", "-c:a",
                 "libmp3lame", "-b:a", "128k", "-ar", "44100", "-ac", "2", "-y",
                 (root / "segments" / (fs::path(input).stem().string() + "%05d.mp3")).string()});
        }
    };
    auto commandLine = [&] {
        emptyFolder(root / "cli");
        std::vector<std::string> arguments = {std::string(SONVARK_PROGRAM_DIR) + "/sonvark-cli",
                                              "--jobs",
                                              std::to_string(filesAtOnce),
                                              "--split",
                                              "60",
                                              "--output",
                                              (root / "cli").string()};
        arguments.insert(arguments.end(), inputs.begin(), inputs.end());
        bench::runDirect(arguments);
    };
    int converted = 0;
    auto throughWindow = [&] {
        emptyFolder(root / "window");
        converted += runThroughTheWindow(window, inputs);
    };
    auto timed = [](const auto& run) {
        const auto start = Clock::now();
        run();
        return secondsSince(start);
    };

    (void)timed(segments);
    (void)timed(commandLine);
    (void)timed(throughWindow);
    converted = 0;
    std::vector<double> raw, cli, viaWindow, cliRatios, windowRatios, windowToCli;
    for (int round = 0; round < rounds; ++round) {
        double r = 0, c = 0, w = 0;
        // The order turns each round, so that a change of the machine's load hits all three.
        switch (round % 3) {
        case 0:
            r = timed(segments), c = timed(commandLine), w = timed(throughWindow);
            break;
        case 1:
            c = timed(commandLine), w = timed(throughWindow), r = timed(segments);
            break;
        default:
            w = timed(throughWindow), r = timed(segments), c = timed(commandLine);
            break;
        }
        raw.push_back(r);
        cli.push_back(c);
        viaWindow.push_back(w);
        cliRatios.push_back(c / r);
        windowRatios.push_back(w / r);
        windowToCli.push_back(w / c);
        std::printf("round %d: segmenting %.3f s, sonvark-cli %.3f s, window %.3f s\n", round + 1,
                    r, c, w);
    }
    std::printf("%d files, %d at once, %d rounds; files converted through the window: %d\n",
                fileCount, filesAtOnce, rounds, converted);
    std::printf("segmenting commands one after another: median %.3f s\n", bench::median(raw));
    std::printf("sonvark-cli --jobs %d: median %.3f s, ratio %.3f\n", filesAtOnce,
                bench::median(cli), bench::median(cliRatios));
    std::printf("window, %d at once:  median %.3f s, ratio %.3f (click to end, with the 100 ms "
                "start timer); window / command line %.3f\n",
                filesAtOnce, bench::median(viaWindow), bench::median(windowRatios),
                bench::median(windowToCli));
    window.close();
    fs::remove_all(root);
    return converted == rounds * fileCount ? 0 : 1;
}
