/*
 * Turns scripted rules into fake converter processes. Process::start picks the first rule whose
 * pattern occurs in the rendered line and stores a shared Command, held by both the Process and
 * the owner's commands_. Each tick takes one step: print the next piece, wait on waitsFor, run
 * writes once, stay while holds, then report the end. askAllToEnd and endAll only set endedAs; the
 * ending itself is reported by the next tick of a live Process.
 */
#include "ScriptedConverters.h"

#include <algorithm>

namespace sonvark::test {

using engine::CommandLook;
using engine::CommandResult;

// One started command's state, shared between its process object and the converters, so that
// a stop reaches commands whose process object is gone or busy.
struct ScriptedConverters::Command {
    engine::CommandLine line;
    ConverterScript script;
    // Index of the next piece of script.prints to hand out.
    size_t printed = 0;
    // Set before writes runs, so writes runs at most once per command.
    bool written = false;
    bool over = false;
    bool orphaned = false; // its process object is gone; it ends when asked to or killed
    // Outer empty means it still follows its script; an inner empty value, as endAll sets, ends it
    // with no exit status.
    std::optional<std::optional<int>> endedAs; // set when asked to end or killed
    std::string output;
};

class ScriptedConverters::Process final : public engine::ConverterProcess {
public:
    explicit Process(ScriptedConverters& owner) : owner_(owner) {}
    // The command stays in commands_ and still counts as running until askAllToEnd or endAll sets
    // endedAs, so a run must still stop it.
    ~Process() override {
        if (command_) {
            command_->orphaned = true;
        }
    }
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    CommandLook start(const engine::CommandLine& line) override {
        // A second start on the same object orphans the earlier command rather than ending it.
        if (command_) {
            command_->orphaned = true;
        }
        command_ = std::make_shared<Command>();
        command_->line = line;
        const std::string rendered = line.render();
        owner_.started_.push_back(rendered);
        // Rules are scanned in insertion order, so a broad pattern added early hides later,
        // narrower ones.
        for (const auto& [pattern, script] : owner_.rules_) {
            if (rendered.find(pattern) != std::string::npos) {
                command_->script = script.dependsOn ? script.dependsOn(line) : script;
                if (!command_->script.writes) {
                    command_->script.writes = script.writes;
                }
                break;
            }
        }
        // A failed start never enters commands_, so it never counts toward running or mostAtOnce,
        // though it is already recorded in started_.
        if (const auto failure = command_->script.startFailure) {
            CommandLook look;
            look.result = CommandResult{engine::commandStartFailure(*failure, 2)};
            command_.reset();
            return look;
        }
        owner_.commands_.push_back(command_);
        owner_.mostAtOnce_ = std::max(owner_.mostAtOnce_, owner_.runningNow());
        // The first step happens inside start, so a command with prints returns its first piece
        // from start itself.
        return tick();
    }

    CommandLook tick() override {
        CommandLook look;
        if (!command_) {
            return look;
        }
        Command& command = *command_;
        const ConverterScript& script = command.script;
        // Once endedAs is set, the remaining prints, waiting, writing and holding are all skipped
        // and this tick ends the command.
        if (!command.endedAs && command.printed < script.prints.size()) {
            look.output = script.prints[command.printed++];
            command.output += look.output;
            return look;
        }
        if (!command.endedAs && script.waitsFor && !script.waitsFor()) {
            return look;
        }
        if (!command.endedAs && !command.written) {
            command.written = true;
            if (script.writes) {
                script.writes(command.line);
            }
        }
        if (!command.endedAs && script.holds) {
            return look;
        }
        // Setting over stops runningNow from counting the command; endedAs wins over exitStatus,
        // so after endAll the end carries no status.
        command.over = true;
        look.result = CommandResult{engine::CommandEnd{
            command.endedAs ? *command.endedAs : script.exitStatus, command.output}};
        command_.reset();
        return look;
    }

    bool running() const override { return command_ != nullptr; }

private:
    ScriptedConverters& owner_;
    std::shared_ptr<Command> command_;
};

ScriptedConverters::ScriptedConverters(std::string programPath)
    : programPath_(std::move(programPath)) {}

void ScriptedConverters::when(std::string pattern, ConverterScript script) {
    rules_.emplace_back(std::move(pattern), std::move(script));
}

std::unique_ptr<engine::ConverterProcess> ScriptedConverters::make(bool) {
    return std::make_unique<Process>(*this);
}

// Commands marked ignoresRequest keep running; the request is counted even when nothing is
// running.
void ScriptedConverters::askAllToEnd() {
    ++requestsToEnd_;
    for (const auto& command : commands_) {
        if (!command->over && !command->endedAs && !command->script.ignoresRequest) {
            command->endedAs = command->script.statusWhenAsked;
        }
    }
}

// Unlike a request, this also ends commands marked ignoresRequest; commands already asked keep the
// status their request gave.
void ScriptedConverters::endAll() {
    ++kills_;
    for (const auto& command : commands_) {
        if (!command->over && !command->endedAs) {
            command->endedAs = std::optional<int>{};
        }
    }
}

bool ScriptedConverters::anyRunning() const {
    return runningNow() > 0;
}

// A command counts until it is over, except an orphaned one already told to end, since no tick can
// end it any more.
int ScriptedConverters::runningNow() const {
    return static_cast<int>(
        std::count_if(commands_.begin(), commands_.end(), [](const auto& command) {
            return !command->over && !(command->orphaned && command->endedAs);
        }));
}

// Counts every start, failed starts included.
int ScriptedConverters::startedWith(const std::string& text) const {
    return static_cast<int>(std::count_if(started_.begin(), started_.end(), [&](const auto& line) {
        return line.find(text) != std::string::npos;
    }));
}

} // namespace sonvark::test
