#pragma once

// Pieces the benchmarks share: a host without a window, running a command directly, and the
// median of a series of timings.

#include "base/Host.h"
#include "engine/ffmpeg/ConverterCommands.h"
#include "engine/plan/PiecePlan.h"
#include "engine/run/QuietRunView.h"
#include "engine/run/RunReport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace sonvark::bench {

// A host without a window: its messages go to standard error.
class SleepingHost : public Host {
public:
    void showMessage(const std::string& text, const std::string&, MessageIcon) override {
        std::fprintf(stderr, "message: %s\n", text.c_str());
    }
    bool openInShell(const std::string&) override { return true; }
    void playSound(const std::string&) override {}
    std::optional<std::string> browseForFolder(const std::string&) override { return {}; }
    std::optional<std::vector<std::string>> showFileDialog(const FileDialogRequest&) override {
        return {};
    }
    std::optional<std::uint32_t> chooseColor(std::uint32_t) override { return {}; }
    std::uint32_t systemColor(int) override { return 0; }
};

// What a run would have told the user at its end, on standard error, so that a run that was
// refused or could not start its converter says why.
inline void printRunTroubles(const engine::RunReport& report) {
    if (report.refusal) {
        std::fprintf(stderr, "message: %s\n", report.refusal->reason.c_str());
    }
    if (report.startFailure) {
        if (const auto message = engine::startFailureMessage(*report.startFailure)) {
            std::fprintf(stderr, "message: %s\n", message->text.c_str());
        }
    }
}

// The run's view in a benchmark: nothing is shown, but what would keep a run from going on is
// told on standard error. A benchmark that counts some of the run's events overrides those.
class BenchView : public engine::QuietRunView {
public:
    using QuietRunView::QuietRunView;
    void amrEncoderMissing() override {
        std::fprintf(stderr, "message: %s\n", engine::kNoAmrEncoderMessage);
    }
    void runEnding(const engine::RunReport& report) override { printRunTroubles(report); }
};

// Runs the arguments directly, as the raw tool would be run from a script: no input, output
// thrown away. Returns the exit code, -1 when the command could not start or was ended.
inline int runDirect(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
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

// The raw way a run is compared against: the file's probe and the encodes of its 60-second
// pieces, the same commands the run gives for a file of that duration, run back to back
// through the given converter with no runner in between.
inline void runProbeAndConversionDirect(const engine::ConverterSettings& settings,
                                        const std::string& converterPath,
                                        std::int64_t durationMilliseconds = 180'000) {
    auto probe = engine::probeCommand(settings);
    probe.arguments.front() = converterPath;
    runDirect(probe.arguments);
    const auto plan = engine::planPieces(durationMilliseconds, 60);
    for (size_t index = 0; index < plan.size(); ++index) {
        auto piece =
            engine::pieceCommand(settings, plan[index], static_cast<int>(index), std::nullopt);
        piece.arguments.front() = converterPath;
        runDirect(piece.arguments);
    }
}

// Writes a stereo sine tone of the frequency and length as a WAVE file with the machine's
// FFmpeg, the benchmarks' generated input. Whether it was written.
inline bool writeTone(const std::string& path, int frequency, int seconds) {
    return runDirect({SONVARK_FFMPEG, "-v", "error", "-f", "lavfi", "-i",
                      "sine=frequency=" + std::to_string(frequency) +
                          ":duration=" + std::to_string(seconds),
                      "-ac", "2", "-y", path}) == 0;
}

inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

} // namespace sonvark::bench
