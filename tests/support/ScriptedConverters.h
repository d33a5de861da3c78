#pragma once

#include "engine/process/ConverterProcess.h"

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::test {

// What one scripted converter command does: the text it prints, one piece per look, what it
// writes (files a real converter would make), and how it ends.
struct ConverterScript {
    std::vector<std::string> prints = {};
    // The exit status once everything is printed; nothing for a command killed by a signal.
    std::optional<int> exitStatus = 0;
    // Runs once the command has printed everything and before it is over, as a converter
    // writes its files while it runs.
    std::function<void(const engine::CommandLine&)> writes = {};
    // Once everything is printed, goes on only when this holds, as a converter that waits for
    // its input: until then it writes nothing and does not end unless asked to or killed.
    std::function<bool()> waitsFor = {};
    // Never ends on its own: it waits to be asked to end, or to be killed.
    bool holds = false;
    // A request to end is not heeded; only a kill ends it.
    bool ignoresRequest = false;
    // How it ends when asked to: FFmpeg closes its output and ends with status 255.
    std::optional<int> statusWhenAsked = 255;
    // The command cannot start at all.
    std::optional<engine::Failure::Kind> startFailure = {};
    // Decides the script from the command line, for commands whose output depends on it
    // (the piece it writes). Runs when the command starts; what it gives replaces the rest of
    // this script, except the writes when it names none.
    std::function<ConverterScript(const engine::CommandLine&)> dependsOn = {};
};

// Converter processes without any process: each command follows the script of the first rule
// whose pattern occurs in its rendered command line, and takes one step per look, so a test
// advances a command by ticking the run and never waits for anything. A command no rule matches
// ends at once with status 0 and no output. Every command is recorded.
class ScriptedConverters final : public engine::ConverterProcesses {
public:
    explicit ScriptedConverters(std::string programPath = "conv");

    // Commands whose rendered line contains the pattern follow the script; earlier rules win.
    void when(std::string pattern, ConverterScript script);

    const std::string& programPath() const override { return programPath_; }
    std::unique_ptr<engine::ConverterProcess> make(bool waitsForStrays) override;
    void askAllToEnd() override;
    void endAll() override;
    bool anyRunning() const override;

    // The rendered command lines started so far, in order.
    const std::vector<std::string>& started() const { return started_; }
    // How many commands contained the text.
    int startedWith(const std::string& text) const;
    // How many commands run at this moment, and the most that ever ran at once.
    int runningNow() const;
    int mostAtOnce() const { return mostAtOnce_; }
    int requestsToEnd() const { return requestsToEnd_; }
    int kills() const { return kills_; }

    struct Command;

private:
    class Process;
    std::string programPath_;
    std::vector<std::pair<std::string, ConverterScript>> rules_;
    std::vector<std::shared_ptr<Command>> commands_;
    std::vector<std::string> started_;
    int mostAtOnce_ = 0;
    int requestsToEnd_ = 0;
    int kills_ = 0;
};

// The files a converter command writes: the one named last and, for several pieces from one
// decode, each named right before the next "-map" past the first output, which writes nothing.
inline std::vector<std::string> commandOutputs(const std::vector<std::string>& arguments) {
    std::vector<std::string> files;
    int maps = 0;
    for (size_t i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == "-map") {
            if (maps > 0 && arguments[i - 1] != "-") {
                files.push_back(arguments[i - 1]);
            }
            ++maps;
        }
    }
    files.push_back(arguments.back());
    return files;
}

// A script step that writes the files a converter command names in the folder: a numbered
// pattern as three pieces, any other path as one.
inline std::function<void(const engine::CommandLine&)> writesPiecesIn(std::string folder) {
    return [folder](const engine::CommandLine& command) {
        for (const std::string& argument : command.arguments) {
            if (!argument.starts_with(folder)) {
                continue;
            }
            const auto at = argument.find("%05d");
            if (at == std::string::npos) {
                std::ofstream(argument) << "piece";
                continue;
            }
            for (int i = 0; i < 3; ++i) {
                std::string number = std::to_string(i);
                number.insert(0, 5 - number.size(), '0');
                std::ofstream(argument.substr(0, at) + number + argument.substr(at + 4)) << "piece";
            }
        }
    };
}

} // namespace sonvark::test
