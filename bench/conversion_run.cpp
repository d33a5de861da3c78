// How much the conversion run adds to the converter's own work: ten generated three-minute
// files are converted to MP3 in 60-second pieces through ConversionRun (its runner looks at the
// converter's output and reads the progress), and the same probe and conversion commands are
// run back to back with posix_spawn and waitpid. The goal is a ratio of at most 1.10. The peak
// memory of this program during the runs is printed as well.
#include "BenchSupport.h"
#include "base/Host.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/run/ConversionRun.h"
#include "filelist/FileList.h"
#include "platform/CodePage.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

constexpr int kFiles = 10;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

double sum(const std::vector<double>& values) {
    double total = 0;
    for (const double value : values) {
        total += value;
    }
    return total;
}

// The window's side of the run, with nothing to show.
class TimingView : public sonvark::bench::BenchView {
public:
    using BenchView::BenchView;
    void progress(double fraction, const std::string&) override { fraction_ = fraction; }

private:
    double fraction_ = 0;
};

// Processor time so far, user and system, of the ended children or of this program.
double cpuSeconds(int who) {
    rusage usage{};
    getrusage(who, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

long peakMemoryKiB() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

} // namespace

int main() {
    using namespace sonvark;
    std::string pattern = (fs::temp_directory_path() / "sonvark-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path root = pattern;
    fs::create_directories(root / "in");
    fs::create_directories(root / "data");
    const std::string name = "svbench" + std::to_string(getpid() % 100000);
    fs::create_symlink(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", root / "data" / name);
    const engine::ConverterLocation converter{(root / "data" / name).string()};

    std::printf("Generating %d three-minute inputs...\n", kFiles);
    std::vector<std::string> inputs;
    for (int i = 0; i < kFiles; ++i) {
        const std::string input = (root / "in" / ("tone" + std::to_string(i) + ".wav")).string();
        if (!bench::writeTone(input, 300 + 50 * i, 180)) {
            return 1;
        }
        inputs.push_back(input);
    }

    settings::ConversionChoices choices;
    choices.splitText = "60";
    choices.formatIndex = 0;
    choices.outputFolder = (root / "raw").string();
    fs::create_directories(choices.outputFolder);
    const std::string staging = (root / "staging").string();

    settings::ConversionChoices runChoices = choices;
    runChoices.outputFolder = (root / "run").string();
    TimingView view(runChoices);
    filelist::FileList files;
    settings::OptionValues options;
    options.soundReminder = 1;
    const auto codePage = platform::makeSystemCodePage();
    engine::ConversionRun run(view, files, options, *codePage, {root.string(), staging}, converter);

    // The machine may be shared, so the two ways take turns file by file, and each way goes
    // first for half of the files; the converter's own processor time is noted as well, since
    // it does not depend on what else runs.
    std::vector<double> raw;
    std::vector<double> viaRun;
    double rawChildCpu = 0;
    double runChildCpu = 0;
    double runOwnCpu = 0;
    int converted = 0;
    size_t pieces = 0;
    for (int i = 0; i < kFiles; ++i) {
        const std::string& input = inputs[static_cast<size_t>(i)];
        auto rawFile = [&] {
            const engine::ConverterSettings settings{settings::typedChoices(choices),
                                                     choices.outputFolder,
                                                     root.string(),
                                                     staging,
                                                     input,
                                                     {}};
            const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
            const auto start = Clock::now();
            bench::runProbeAndConversionDirect(settings, converter.programPath);
            raw.push_back(secondsBetween(start, Clock::now()));
            rawChildCpu += cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
        };
        auto runFile = [&] {
            files.append({input, fs::path(input).filename().string(), "WAV"});
            const double cpuBefore = cpuSeconds(RUSAGE_CHILDREN);
            const double ownBefore = cpuSeconds(RUSAGE_SELF);
            const auto start = Clock::now();
            run.runToEnd();
            runOwnCpu += cpuSeconds(RUSAGE_SELF) - ownBefore;
            viaRun.push_back(secondsBetween(start, Clock::now()));
            runChildCpu += cpuSeconds(RUSAGE_CHILDREN) - cpuBefore;
            converted += run.lastReport().converted;
            pieces += run.lastReport().pieces.size();
        };
        if (i % 2 == 0) {
            rawFile();
            runFile();
        } else {
            runFile();
            rawFile();
        }
    }

    std::printf("Files converted by the run: %d of %d, pieces: %zu\n", converted, kFiles, pieces);
    std::printf("Raw commands:  median %.3f s per file, total %.3f s, converter CPU %.3f s\n",
                bench::median(raw), sum(raw), rawChildCpu);
    std::printf("ConversionRun: median %.3f s per file, total %.3f s, converter CPU %.3f s\n",
                bench::median(viaRun), sum(viaRun), runChildCpu);
    std::printf("The run's own processor time: %.3f s in all\n", runOwnCpu);
    std::printf("Ratio (run / raw): median %.3f, total %.3f (goal <= 1.10)\n",
                bench::median(viaRun) / bench::median(raw), sum(viaRun) / sum(raw));
    std::printf("Peak memory (VmHWM): %ld KiB\n", peakMemoryKiB());

    fs::remove_all(root);
    return converted == kFiles ? 0 : 1;
}
