// How fast Sonvark encodes AMR when the converter cannot, and how large the files are. A
// ten-minute tone is made as 16-bit PCM mono 8000 Hz with the real converter and encoded three
// times whole (seconds of sound per second of encoding, the median), then once in the steps a
// run takes, to show the longest step the window waits for. The file's size is compared with
// what 7.4 kbit/s gives. Last, a ten-minute MP3 goes through the conversion run as AMR in
// 60-second pieces, against the converter alone cutting the same pieces as WAVE files.
#include "BenchSupport.h"
#include "engine/amr/AmrNbEncoder.h"
#include "engine/amr/AmrPieceEncoding.h"
#include "engine/run/ConversionRun.h"
#include "filelist/FileList.h"
#include "platform/CodePage.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace sonvark;

constexpr int kSeconds = 600;

double secondsSince(Clock::time_point from) {
    return std::chrono::duration<double>(Clock::now() - from).count();
}

} // namespace

int main() {
    if (!engine::AmrNbEncoder::available()) {
        std::fprintf(stderr, "this build has no AMR encoder library\n");
        return 1;
    }
    std::string pattern = (fs::temp_directory_path() / "sonvark-bench-amr-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path root = pattern;
    const std::string tone = "sine=frequency=440:duration=" + std::to_string(kSeconds);
    const std::string wave = (root / "tone.wav").string();
    const std::string mp3 = (root / "tone.mp3").string();
    bench::runDirect({SONVARK_FFMPEG, "-v", "error", "-y", "-f", "lavfi", "-i", tone, "-ar", "8000",
                      "-ac", "1", "-c:a", "pcm_s16le", wave});
    bench::runDirect({SONVARK_FFMPEG, "-v", "error", "-y", "-f", "lavfi", "-i", tone, mp3});

    // The whole file at once.
    const std::string amr = (root / "tone.amr").string();
    std::vector<double> speeds;
    for (int round = 0; round < 3; ++round) {
        const auto started = Clock::now();
        if (!engine::encodeAmrFile(wave, amr)) {
            std::fprintf(stderr, "the encode failed\n");
            return 1;
        }
        speeds.push_back(kSeconds / secondsSince(started));
    }
    const auto size = fs::file_size(amr);
    const double atBitrate = kSeconds * 7400.0 / 8;
    std::printf("encode: %.1f seconds of sound per second (median of 3; %.1f to %.1f)\n",
                bench::median(speeds), *std::min_element(speeds.begin(), speeds.end()),
                *std::max_element(speeds.begin(), speeds.end()));
    std::printf("size: %ju bytes for %d s = %.0f bit/s; 7.4 kbit/s alone gives %.0f bytes "
                "(ratio %.3f: each 20 ms frame carries 148 bits of speech padded to 19 bytes "
                "behind one header byte, and the file begins with 6 bytes)\n",
                static_cast<std::uintmax_t>(size), kSeconds, size * 8.0 / kSeconds, atBitrate,
                size / atBitrate);

    // In the steps a run takes.
    {
        auto opened = engine::AmrNbEncoder::open(wave, amr);
        if (!opened) {
            std::fprintf(stderr, "%s\n", engine::amrErrorText(opened.error()).c_str());
            return 1;
        }
        auto& encoder = *opened;
        std::vector<double> steps;
        for (engine::AmrEncodeStep step{}; !step.finished && step.outcome;) {
            const auto started = Clock::now();
            step = encoder.encode(engine::AmrPieceEncoding::kFramesPerStep);
            steps.push_back(secondsSince(started) * 1000);
        }
        std::printf("steps of %d frames: %zu steps, median %.2f ms, longest %.2f ms\n",
                    engine::AmrPieceEncoding::kFramesPerStep, steps.size(), bench::median(steps),
                    *std::max_element(steps.begin(), steps.end()));
    }

    // Through the run, against the converter cutting WAVE pieces alone.
    fs::create_directories(root / "data");
    const std::string converterName = "sab" + std::to_string(getpid() % 1000000);
    fs::create_symlink(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv",
                       root / "data" / converterName);
    settings::ConversionChoices choices;
    choices.outputFolder = (root / "out").string();
    choices.splitText = "60";
    choices.formatIndex = 7;
    fs::create_directories(root / "raw");
    const auto rawStarted = Clock::now();
    bench::runDirect({SONVARK_FFMPEG, "-i", mp3, "-f", "segment", "-segment_time", "60", "-y",
                      "-vn", "-acodec", "pcm_s16le", "-ar", "8000", "-ac", "1",
                      (root / "raw").string() + "/tone%05d.wav"});
    const double raw = secondsSince(rawStarted);

    bench::BenchView view(choices);
    filelist::FileList files;
    files.append({mp3, "tone.mp3", "MP3"});
    settings::OptionValues options;
    const auto codePage = platform::makeUtf8CodePage();
    engine::ConversionRun run(view, files, options, *codePage,
                              engine::RunFolders{root.string(), (root / "staging").string()},
                              engine::ConverterLocation{(root / "data" / converterName).string()});
    const auto runStarted = Clock::now();
    run.runToEnd();
    const double whole = secondsSince(runStarted);
    std::printf("run: %d s MP3 to AMR in 60 s pieces: %.2f s (%.1f seconds of sound per second, "
                "%zu pieces); the converter alone cutting WAVE pieces: %.2f s\n",
                kSeconds, whole, kSeconds / whole, run.lastReport().pieces.size(), raw);

    fs::remove_all(root);
    return run.lastReport().allSucceeded() ? 0 : 1;
}
