// How much the console runner adds to a converter command: the same FFmpeg commands are run
// through ConsoleRunner (looking at the pipe as the window does) and directly with posix_spawn and
// waitpid, and the median wall times are compared.
#include "BenchSupport.h"
#include "base/Host.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/process/ConsoleRunner.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace sonvark;
using Clock = std::chrono::steady_clock;

// Measures wall time on the steady clock, so a change of the system clock during a run cannot skew
// the result.
double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The median milliseconds of one command, through the runner and run directly.
struct Comparison {
    double runner;
    double direct;
};

// Alternates the two ways so that a change in the machine's load hits both alike.
Comparison compare(engine::ConsoleRunner& runner, const engine::CommandLine& command, int rounds) {
    std::vector<double> throughRunner;
    std::vector<double> direct;
    // The runner always goes first within a round; each list gets one sample per round, and only
    // their medians are kept.
    for (int round = 0; round < rounds; ++round) {
        // The runner's result is dropped, so a failing command is still timed like a succeeding
        // one.
        throughRunner.push_back(millisecondsOf([&] { (void)runner.runToEnd(command); }));
        direct.push_back(millisecondsOf([&] { bench::runDirect(command.arguments); }));
    }
    return {bench::median(throughRunner), bench::median(direct)};
}

} // namespace

int main() {
    namespace fs = std::filesystem;
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string.
    std::string pattern = fs::temp_directory_path() / "sonvark-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    const std::string tone = (folder / "tone.wav").string();
    // A 180-second 440 Hz sine written as WAV; without it there is nothing to convert, so the
    // program stops.
    if (bench::runDirect({SONVARK_FFMPEG, "-nostdin", "-f", "lavfi", "-i",
                          "sine=frequency=440:duration=180", tone}) != 0) {
        std::fprintf(stderr, "could not generate the tone\n");
        return 1;
    }
    fs::create_directories(folder / "out");

    const auto codePage = platform::makeUtf8CodePage();
    engine::WatchedConverter watched;
    engine::ConsoleRunner runner(*codePage, watched);

    engine::ConverterSettings settings;
    settings.programFolder = SONVARK_PROGRAM_DIR;
    settings.stagingFolder = folder.string();
    settings.input = tone;
    settings.outputFolder = (folder / "out").string();
    // The 3-minute tone cut into 30-second pieces.
    const engine::CommandLine conversion = engine::conversionCommand(
        settings, engine::PieceLength().next("30", settings::Unit::seconds));
    // A command that does almost no work, so the gap between its two timings is mostly what the
    // runner adds to each command.
    const engine::CommandLine version{{engine::converterPath(SONVARK_PROGRAM_DIR), "-version"}};

    constexpr int kRounds = 10;
    const Comparison mp3 = compare(runner, conversion, kRounds);
    const Comparison trivial = compare(runner, version, kRounds);

    std::printf("MP3 conversion of a 3-minute tone, 30 s pieces (median of %d):\n", kRounds);
    std::printf("  through ConsoleRunner  %8.1f ms\n", mp3.runner);
    std::printf("  direct              %8.1f ms\n", mp3.direct);
    std::printf("  ratio               %8.3f (target <= 1.05)\n", mp3.runner / mp3.direct);
    std::printf("conv -version (median of %d):\n", kRounds);
    std::printf("  through ConsoleRunner  %8.1f ms\n", trivial.runner);
    std::printf("  direct              %8.1f ms\n", trivial.direct);
    // For example, 25.0 ms through the runner against 20.0 ms direct prints 5.0 ms.
    std::printf("  fixed cost          %8.1f ms per command\n", trivial.runner - trivial.direct);

    // The error_code form does not throw, so a folder that cannot be removed still ends with 0.
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
