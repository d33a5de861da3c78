// A file's pieces written by one command that decodes the input once, against the single
// segmenting command (one decode, but pieces whose headers are the whole file's) and against a
// command per piece (each opening the input a second early): the wall time and the converters'
// processor time of each, the ways taking turns in every round so that a change in the
// machine's load hits them alike. Two jobs: a 3-minute WAV in 60-second MP3 pieces and a
// 10-minute WAV in 2-second MP3 pieces. The one-decode command is also timed without its
// progress output, which shows what that output costs.

#include "BenchSupport.h"
#include "engine/ffmpeg/OnePassPieces.h"

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace sonvark;
using namespace sonvark::engine;
namespace fs = std::filesystem;

struct Cost {
    double wallSeconds = 0;
    double processorSeconds = 0;
};

double childProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

Cost timed(const std::function<void()>& work) {
    const double processorBefore = childProcessorSeconds();
    const auto start = std::chrono::steady_clock::now();
    work();
    const auto end = std::chrono::steady_clock::now();
    return {std::chrono::duration<double>(end - start).count(),
            childProcessorSeconds() - processorBefore};
}

void runAll(const std::vector<CommandLine>& commands) {
    for (const CommandLine& command : commands) {
        if (bench::runDirect(command.arguments) != 0) {
            std::fprintf(stderr, "a command failed: %s\n", command.render().substr(0, 300).c_str());
        }
    }
}

// The one-decode command without its first output and the split that feeds it.
CommandLine withoutProgressOutput(CommandLine command) {
    std::vector<std::string>& arguments = command.arguments;
    for (size_t at = 0; at + 6 < arguments.size(); ++at) {
        if (arguments[at] == "-map" && arguments[at + 1] == "[tap]") {
            arguments.erase(arguments.begin() + static_cast<std::ptrdiff_t>(at),
                            arguments.begin() + static_cast<std::ptrdiff_t>(at + 7));
            break;
        }
    }
    for (std::string& argument : arguments) {
        if (const size_t split = argument.find("asplit[all][tap];[all]");
            split != std::string::npos) {
            argument.erase(split, std::string("asplit[all][tap];[all]").size());
        }
    }
    return command;
}

struct Job {
    const char* what;
    int seconds;
    int pieceSeconds;
};

} // namespace

int main() {
    const char* roundsText = std::getenv("SONVARK_BENCH_ROUNDS");
    const int rounds = roundsText != nullptr ? std::atoi(roundsText) : 5;
    const fs::path root =
        fs::temp_directory_path() / ("sonvark-bench-onepass-" + std::to_string(getpid()));
    fs::create_directories(root / "out");
    const std::string converter = std::string(SONVARK_PROGRAM_DIR) + "/data/conv";

    for (const Job job : {Job{"3-minute WAV, 60 s MP3 pieces", 180, 60},
                          Job{"10-minute WAV, 2 s MP3 pieces", 600, 2}}) {
        const fs::path input = root / ("in" + std::to_string(job.seconds) + ".wav");
        bench::runDirect(
            {SONVARK_FFMPEG, "-v", "error", "-f", "lavfi", "-i",
             "anoisesrc=c=pink:a=0.2:d=" + std::to_string(job.seconds) + ":r=44100:s=3", "-ac", "2",
             "-y", input.string()});
        ConverterSettings settings;
        settings.programFolder = SONVARK_PROGRAM_DIR;
        settings.stagingFolder = (root / "staging").string();
        settings.input = input.string();
        settings.outputFolder = (root / "out").string();
        settings.audio.format = settings::Format::mp3;
        const std::vector<PieceSpan> plan = planPieces(job.seconds * 1000LL, job.pieceSeconds);

        std::vector<CommandLine> segmenting = {
            conversionCommand(settings, PieceLength().next(std::to_string(job.pieceSeconds),
                                                           settings::Unit::seconds))};
        std::vector<CommandLine> perPiece;
        for (size_t index = 0; index < plan.size(); ++index) {
            perPiece.push_back(
                pieceCommand(settings, plan[index], static_cast<int>(index), std::nullopt));
        }
        std::vector<CommandLine> onePass;
        std::vector<CommandLine> onePassQuiet;
        for (PieceGroup& group : onePassPiecesCommands(settings, plan, std::nullopt)) {
            onePassQuiet.push_back(withoutProgressOutput(group.command));
            onePass.push_back(std::move(group.command));
        }
        struct Way {
            const char* name;
            const std::vector<CommandLine>* commands;
            std::vector<Cost> costs;
        };
        std::vector<Way> ways = {{"one segmenting command", &segmenting, {}},
                                 {"one decode", &onePass, {}},
                                 {"one decode, no progress output", &onePassQuiet, {}},
                                 {"a command per piece", &perPiece, {}}};
        std::printf("%s: %zu pieces, %zu one-decode command(s), %d rounds\n", job.what, plan.size(),
                    onePass.size(), rounds);
        runAll(onePass); // warm-up: the input and the converter in the page cache
        for (int round = 0; round < rounds; ++round) {
            // Each round starts with another way, so that none always runs first.
            for (size_t turn = 0; turn < ways.size(); ++turn) {
                Way& way = ways[(turn + static_cast<size_t>(round)) % ways.size()];
                way.costs.push_back(timed([&] { runAll(*way.commands); }));
            }
        }
        const Way& base = ways.front();
        for (const Way& way : ways) {
            std::vector<double> wall;
            std::vector<double> processor;
            std::vector<double> wallRatio;
            std::vector<double> processorRatio;
            for (size_t round = 0; round < way.costs.size(); ++round) {
                wall.push_back(way.costs[round].wallSeconds);
                processor.push_back(way.costs[round].processorSeconds);
                wallRatio.push_back(way.costs[round].wallSeconds / base.costs[round].wallSeconds);
                processorRatio.push_back(way.costs[round].processorSeconds /
                                         base.costs[round].processorSeconds);
            }
            std::printf("  %-32s wall %7.3f s, processor %7.3f s; per round against the "
                        "segmenting command: wall %.3f, processor %.3f (medians)\n",
                        way.name, bench::median(wall), bench::median(processor),
                        bench::median(wallRatio), bench::median(processorRatio));
        }
    }
    fs::remove_all(root);
    return 0;
}
