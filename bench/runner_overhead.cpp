// How much the console runner adds to a converter command: the same FFmpeg commands are run
// through DOSOutputs (polling every 50 ms as the window does) and directly with posix_spawn and
// waitpid, and the median wall times are compared.
#include "engine/ConverterCommands.h"
#include "engine/DOSOutputs.h"
#include "engine/Host.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace sonvark;
using Clock = std::chrono::steady_clock;

// A host without a window: waiting is sleeping, and there are no events to process.
class ConsoleHost : public Host {
public:
    void processEvents() override {}
    void waitProcessingEvents(int milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
    void showMessage(const std::string& text, const std::string&, MessageIcon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    void openInShell(const std::string&) override {}
    void playSound(const std::string&) override {}
    std::optional<std::string> browseForFolder(const std::string&) override { return {}; }
    std::optional<std::vector<std::string>> showFileDialog(const FileDialogRequest&) override {
        return {};
    }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return {}; }
    std::uint32_t systemColor(int) override { return 0; }
};

// Runs the arguments directly, output thrown away, and waits for the end.
int runDirect(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

struct Comparison {
    double runner;
    double direct;
};

// Alternates the two ways so that a change in the machine's load hits both alike.
Comparison compare(engine::DOSOutputs& runner, const engine::CommandLine& command, int rounds) {
    std::vector<double> throughRunner;
    std::vector<double> direct;
    for (int round = 0; round < rounds; ++round) {
        throughRunner.push_back(millisecondsOf([&] { runner.executeCommand(command); }));
        direct.push_back(millisecondsOf([&] { runDirect(command.arguments); }));
    }
    return {median(throughRunner), median(direct)};
}

} // namespace

int main() {
    namespace fs = std::filesystem;
    std::string pattern = fs::temp_directory_path() / "sonvark-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path folder = pattern;
    const std::string tone = (folder / "tone.wav").string();
    if (runDirect({SONVARK_FFMPEG, "-nostdin", "-f", "lavfi", "-i",
                   "sine=frequency=440:duration=180", tone}) != 0) {
        std::fprintf(stderr, "could not generate the tone\n");
        return 1;
    }
    fs::create_directories(folder / "out");

    ConsoleHost host;
    const auto codePage = platform::makeUtf8CodePage();
    engine::WatchedProcessName watched{"sonvark-bench-none"};
    engine::DOSOutputs runner(host, *codePage, watched);

    engine::ConverterSettings settings;
    settings.programFolder = SONVARK_PROGRAM_DIR;
    settings.stagingFolder = folder.string();
    settings.input = tone;
    settings.choices.outputFolder = (folder / "out").string();
    const engine::CommandLine conversion =
        engine::conversionCommand(settings, engine::PieceLength().next("30", 0));
    const engine::CommandLine version{{engine::converterPath(SONVARK_PROGRAM_DIR), "-version"}};

    constexpr int kRounds = 10;
    const Comparison mp3 = compare(runner, conversion, kRounds);
    const Comparison trivial = compare(runner, version, kRounds);

    std::printf("MP3 conversion of a 3-minute tone, 30 s pieces (median of %d):\n", kRounds);
    std::printf("  through DOSOutputs  %8.1f ms\n", mp3.runner);
    std::printf("  direct              %8.1f ms\n", mp3.direct);
    std::printf("  ratio               %8.3f (target <= 1.05)\n", mp3.runner / mp3.direct);
    std::printf("conv -version (median of %d):\n", kRounds);
    std::printf("  through DOSOutputs  %8.1f ms\n", trivial.runner);
    std::printf("  direct              %8.1f ms\n", trivial.direct);
    std::printf("  fixed cost          %8.1f ms per command\n", trivial.runner - trivial.direct);

    std::error_code ignored;
    fs::remove_all(folder, ignored);
    return 0;
}
