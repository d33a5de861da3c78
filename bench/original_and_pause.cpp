// What keeping the original audio saves, and what cutting in a pause costs: a generated
// 30-minute 128 kbit/s MP3 with speech-like pauses is cut into 5-minute pieces through
// ConversionRun, as MP3 (re-encoded) and as the original audio (copied), each with fixed cuts
// and with cuts in pauses. The ways take turns round by round, so that a machine shared with
// other work slows them alike. Goals: the original audio at least 20 times faster than MP3, and
// the pause search's extra time at most a quarter of the MP3 conversion's.
#include "BenchSupport.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/run/ConversionRun.h"
#include "filelist/FileList.h"
#include "platform/CodePage.h"
#include "settings/SettingLists.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRounds = 5;

// The processor time, user and system, of the children that have ended so far. Unlike the wall
// time it hardly depends on what else the machine runs.
double childCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

class QuietView : public sonvark::bench::BenchView {
public:
    using BenchView::BenchView;
    void fileFinished(const sonvark::engine::FileOutcome& outcome) override {
        pieces = outcome.pieces.size();
    }

    size_t pieces = 0;
};

} // namespace

int main() {
    using namespace sonvark;
    std::string pattern = (fs::temp_directory_path() / "sonvark-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        return 1;
    }
    const fs::path root = pattern;
    fs::create_directories(root / "data");
    const std::string name = "svbench" + std::to_string(getpid() % 100000);
    fs::create_symlink(fs::path(SONVARK_PROGRAM_DIR) / "data" / "conv", root / "data" / name);
    const engine::ConverterLocation converter{(root / "data" / name).string()};

    std::printf("Generating a 30-minute 128 kbit/s MP3 with pauses...\n");
    const std::string input = (root / "talk.mp3").string();
    // Tone bursts that fall silent for about a second every 3.7 s, like sentences.
    const std::string generate =
        std::string(SONVARK_FFMPEG) +
        " -v error -f lavfi -i sine=frequency=220:duration=1800:sample_rate=44100 -af "
        "\"volume='gt(sin(2*PI*t/3.7),-0.6)':eval=frame\" -ac 2 -b:a 128k -y '" +
        input + "'";
    if (std::system(generate.c_str()) != 0) {
        return 1;
    }

    const auto codePage = platform::makeSystemCodePage();
    struct Way {
        const char* name;
        int format;
        bool pause;
        std::vector<double> seconds;
        std::vector<double> cpu;
        size_t pieces = 0;
    };
    std::vector<Way> ways = {
        {"MP3, fixed cuts", 0, false, {}, {}, 0},
        {"Original, fixed cuts", settings::kOriginalFormat, false, {}, {}, 0},
        {"MP3, cuts in pauses", 0, true, {}, {}, 0},
        {"Original, cuts in pauses", settings::kOriginalFormat, true, {}, {}, 0},
    };
    std::vector<double> searchAlone;
    std::vector<double> searchAloneCpu;
    int failures = 0;
    for (int round = 0; round < kRounds; ++round) {
        for (Way& way : ways) {
            settings::ConversionChoices choices;
            choices.formatIndex = way.format;
            choices.splitText = "5";
            choices.unitIndex = 1;
            choices.outputFolder = (root / "out").string();
            fs::remove_all(choices.outputFolder);
            QuietView view(choices);
            filelist::FileList files;
            files.append({input, "talk.mp3", "MP3"});
            settings::OptionValues options;
            options.soundReminder = settings::kSoundReminderOff;
            options.cutInPause = way.pause ? 1 : 0;
            engine::ConversionRun run(view, files, options, *codePage,
                                      {root.string(), (root / "staging").string()}, converter);
            const double cpuBefore = childCpuSeconds();
            const auto start = Clock::now();
            run.runToEnd();
            way.seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
            way.cpu.push_back(childCpuSeconds() - cpuBefore);
            way.pieces = view.pieces;
            failures += run.lastReport().converted == 1 ? 0 : 1;
        }
        // The search's own command over the whole file in one pass, run directly; the run
        // itself searches a file this long in two halves side by side.
        engine::ConverterSettings settings;
        settings.programFolder = root.string();
        settings.input = input;
        auto search = engine::pauseSearchCommand(settings);
        search.arguments.front() = converter.programPath;
        const double cpuBefore = childCpuSeconds();
        const auto start = Clock::now();
        bench::runDirect(search.arguments);
        searchAlone.push_back(std::chrono::duration<double>(Clock::now() - start).count());
        searchAloneCpu.push_back(childCpuSeconds() - cpuBefore);
    }

    for (const Way& way : ways) {
        std::printf("%-26s median %7.3f s, converter CPU %7.3f s, over %d rounds, %zu pieces\n",
                    way.name, bench::median(way.seconds), bench::median(way.cpu), kRounds,
                    way.pieces);
    }
    const double mp3 = bench::median(ways[0].seconds);
    const double original = bench::median(ways[1].seconds);
    const double mp3Pause = bench::median(ways[2].seconds);
    const double originalPause = bench::median(ways[3].seconds);
    const double search = bench::median(searchAlone);
    std::printf("Pause search alone, one pass: median %.3f s\n", search);
    std::printf("Original against MP3: %.1f times faster (goal >= 20)\n", mp3 / original);
    // The ways of one round ran one after the other, so a round's own comparison is spared the
    // drift of a shared machine from round to round.
    std::vector<double> extras;
    std::vector<double> speedups;
    for (size_t round = 0; round < ways[0].seconds.size(); ++round) {
        extras.push_back((ways[2].seconds[round] - ways[0].seconds[round]) /
                         ways[0].seconds[round]);
        speedups.push_back(ways[0].seconds[round] / ways[1].seconds[round]);
    }
    std::printf("Pause search's extra time over the MP3 conversion: %.3f (goal <= 0.25); "
                "median of the rounds' own: %.3f\n",
                (mp3Pause - mp3) / mp3, bench::median(extras));
    std::printf("Original against MP3, median of the rounds' own: %.1f times faster\n",
                bench::median(speedups));
    std::printf("Pause search alone over the MP3 conversion: %.3f\n", search / mp3);
    std::printf("Original with cuts in pauses against MP3 with fixed cuts: %.1f times faster\n",
                mp3 / originalPause);
    const double mp3Cpu = bench::median(ways[0].cpu);
    std::printf("By converter CPU: Original %.1f times less than MP3; pause search's extra "
                "%.3f of MP3 (%.3f alone)\n",
                mp3Cpu / bench::median(ways[1].cpu), (bench::median(ways[2].cpu) - mp3Cpu) / mp3Cpu,
                bench::median(searchAloneCpu) / mp3Cpu);
    std::printf("Failed runs: %d\n", failures);

    fs::remove_all(root);
    return failures == 0 ? 0 : 1;
}
