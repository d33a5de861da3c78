// Files converted side by side, and how quickly Stop ends a run. Ten generated three-minute
// files are converted to MP3 in 60-second pieces through ConversionRun with Files at once = 2
// and = 1, against the same probe and conversion commands run one after another with
// posix_spawn and waitpid. The goals on a two-core machine: a ratio of at most 0.60 with two
// files at once (the physical limit is 0.50) and at most 1.05 with one. Then a run of two
// files at once is stopped in the middle of its conversions, and the time from stop() to the
// last converter gone is measured, with FFmpeg (which ends on SIGTERM) and with a converter
// that ignores SIGTERM and has to be killed.
#include "BenchSupport.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/run/ConversionRun.h"
#include "engine/run/FilesAtOnce.h"
#include "filelist/FileList.h"
#include "platform/CodePage.h"
#include "platform/ProcessList.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace sonvark;

constexpr int kFiles = 10;
constexpr int kRounds = 3;
constexpr int kStops = 5;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

class QuietView : public bench::BenchView {
public:
    using BenchView::BenchView;
    void fileStarted(const filelist::FileEntry&) override { ++started; }
    void fileProgress(const std::string&, double fraction) override {
        if (fraction > 0) {
            ++progressSeen;
        }
    }

    int started = 0;
    int progressSeen = 0;
};

struct Bench {
    fs::path root;
    std::vector<std::string> inputs;
    settings::ConversionChoices choices;
    std::string staging;
    std::unique_ptr<platform::CodePage> codePage = platform::makeSystemCodePage();

    double runAll(const engine::ConverterLocation& converter, int filesAtOnce, int& converted) {
        settings::ConversionChoices runChoices = choices;
        runChoices.outputFolder = (root / ("run" + std::to_string(filesAtOnce))).string();
        QuietView view(runChoices);
        filelist::FileList files;
        for (const std::string& input : inputs) {
            files.append({input, fs::path(input).filename().string(), "WAV"});
        }
        settings::OptionValues options;
        options.soundReminder = 1;
        options.filesAtOnce = static_cast<std::int16_t>(filesAtOnce);
        engine::ConversionRun run(view, files, options, *codePage, {root.string(), staging},
                                  converter);
        const auto start = Clock::now();
        (void)run.start();
        run.runToEnd();
        converted = run.lastReport().converted;
        return secondsBetween(start, Clock::now());
    }

    double rawAll(const std::string& converterPath) {
        const auto start = Clock::now();
        for (const std::string& input : inputs) {
            const engine::ConverterSettings settings{settings::typedChoices(choices),
                                                     choices.outputFolder,
                                                     root.string(),
                                                     staging,
                                                     input,
                                                     {}};
            bench::runProbeAndConversionDirect(settings, converterPath);
        }
        return secondsBetween(start, Clock::now());
    }

    // Starts a run of two files at once, stops it once both conversions show progress, and
    // returns the seconds from stop() to the moment no converter of the run is left.
    double stopOnce(const engine::ConverterLocation& converter, bool& piecesLeft) {
        settings::ConversionChoices runChoices = choices;
        runChoices.outputFolder = (root / "stopped").string();
        fs::remove_all(runChoices.outputFolder);
        QuietView view(runChoices);
        filelist::FileList files;
        for (const std::string& input : inputs) {
            files.append({input, fs::path(input).filename().string(), "WAV"});
        }
        settings::OptionValues options;
        options.soundReminder = 1;
        options.filesAtOnce = 2;
        engine::ConversionRun run(view, files, options, *codePage, {root.string(), staging},
                                  converter);
        (void)run.start();
        std::optional<Clock::time_point> stopped;
        std::optional<Clock::time_point> gone;
        run.runToEnd([&] {
            if (!stopped && view.started >= 2 && view.progressSeen >= 4) {
                stopped = Clock::now();
                run.stop();
            }
            if (stopped && !gone && !platform::isProgramRunning(converter.programPath)) {
                gone = Clock::now();
            }
        });
        if (stopped && !gone) {
            gone = Clock::now();
        }
        piecesLeft = fs::exists(runChoices.outputFolder) && !fs::is_empty(runChoices.outputFolder);
        return stopped ? secondsBetween(*stopped, *gone) : -1;
    }
};

} // namespace

int main() {
    std::string pattern = (fs::temp_directory_path() / "sonvark-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    Bench b;
    b.root = pattern;
    fs::create_directories(b.root / "in");
    fs::create_directories(b.root / "data");
    const std::string name = "svpar" + std::to_string(getpid() % 100000);
    fs::create_symlink(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", b.root / "data" / name);
    const engine::ConverterLocation converter{(b.root / "data" / name).string()};
    std::printf("Processor cores: %u; files at once allowed: %d\n", engine::processorCores(),
                engine::usableFilesAtOnce(8, engine::processorCores()));

    std::printf("Generating %d three-minute inputs...\n", kFiles);
    for (int i = 0; i < kFiles; ++i) {
        const std::string input = (b.root / "in" / ("tone" + std::to_string(i) + ".wav")).string();
        if (!bench::writeTone(input, 300 + 50 * i, 180)) {
            return 1;
        }
        b.inputs.push_back(input);
    }
    b.choices.splitText = "60";
    b.choices.formatIndex = 0;
    b.choices.outputFolder = (b.root / "raw").string();
    fs::create_directories(b.choices.outputFolder);
    b.staging = (b.root / "staging").string();

    // The three ways take turns round by round, so that a change of load hits all of them.
    std::vector<double> raw;
    std::vector<double> two;
    std::vector<double> one;
    bool allConverted = true;
    for (int round = 0; round < kRounds; ++round) {
        int converted = 0;
        raw.push_back(b.rawAll(converter.programPath));
        two.push_back(b.runAll(converter, 2, converted));
        allConverted = allConverted && converted == kFiles;
        one.push_back(b.runAll(converter, 1, converted));
        allConverted = allConverted && converted == kFiles;
        std::printf("Round %d: raw one after another %.3f s, Files at once = 2 %.3f s, "
                    "Files at once = 1 %.3f s\n",
                    round + 1, raw.back(), two.back(), one.back());
    }
    const double rawMedian = bench::median(raw);
    std::printf("Every file converted in every run: %s\n", allConverted ? "yes" : "NO");
    std::printf("Ratio Files at once = 2 / raw: %.3f (median %.3f vs %.3f s; goal <= 0.60)\n",
                bench::median(two) / rawMedian, bench::median(two), rawMedian);
    std::printf("Ratio Files at once = 1 / raw: %.3f (median %.3f vs %.3f s; goal <= 1.05)\n",
                bench::median(one) / rawMedian, bench::median(one), rawMedian);

    // A converter that ignores SIGTERM: it answers the probe, then converts for ever.
    const std::string stubborn =
        (b.root / "data" / ("svstub" + std::to_string(getpid() % 100000))).string();
    std::ofstream(stubborn) << "#!/bin/sh\n"
                               "echo '  Duration: 00:03:00.00, start: 0.000000'\n"
                               "[ $# -le 2 ] && exit 1\n"
                               "trap '' TERM\n"
                               "while :; do echo 'size=N/A time=00:00:01.00 bitrate=N/A'; "
                               "sleep 0.05; done\n";
    ::chmod(stubborn.c_str(), 0700);

    for (const auto& [label, location] :
         {std::pair<const char*, engine::ConverterLocation>{"FFmpeg", converter},
          std::pair<const char*, engine::ConverterLocation>{"a converter ignoring SIGTERM",
                                                            {stubborn}}}) {
        std::vector<double> times;
        bool anyLeft = false;
        for (int i = 0; i < kStops; ++i) {
            bool left = false;
            times.push_back(b.stopOnce(location, left));
            anyLeft = anyLeft || left;
        }
        std::printf("Stop with %s: click to last converter gone, median %.1f ms, longest %.1f ms "
                    "(%d stops; pieces left of the stopped files: %s)\n",
                    label, bench::median(times) * 1000,
                    *std::max_element(times.begin(), times.end()) * 1000, kStops,
                    anyLeft ? "YES" : "none");
    }

    fs::remove_all(b.root);
    return allConverted ? 0 : 1;
}
