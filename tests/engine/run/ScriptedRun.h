#pragma once

#include "../RecordingRunView.h"
#include "ScratchFolder.h"
#include "ScriptedConverters.h"
#include "engine/plan/TemporaryPieces.h"
#include "engine/run/ConversionRun.h"
#include "platform/StdPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::test {

// A run over scripted converters that answer the run's commands as FFmpeg would, driven by the
// first word of the input file: "ok" converts (pieces of a five-second input), "corrupt" is
// refused, "nopiece" ends well without writing anything, "failing" writes pieces and then fails
// (at the last one when they are made one by one), "short" has no audio for its last piece,
// "wait" converts only once the test lets it go on, and a FLAC file of "noduration" has no
// duration until it is decoded. The converter lists the filter that cuts many pieces out of one
// decode unless the test takes it away. "hold" writes its first piece and then never ends on its
// own; "stubborn" does the same and ignores the request to end as well. "meet", "meetfail" and
// "nodurmeet" convert only once two such conversions have begun, so that they run at the same
// time; "meetfail" then fails, and a FLAC file of "nodurmeet" has no duration until it is
// decoded. No process is started, so these tests run alike on every system.
class ScriptedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(root / "program");
        std::filesystem::create_directories(root / "in");
        view.choices.outputFolder = scratch.text("out");
        view.choices.splitText = "2";
        converters.when("", {.dependsOn = [this](const engine::CommandLine& command) {
                            return answer(command);
                        }});
    }

    // The path of an input file of the test, as the front ends hand paths to the engine.
    std::string input(const std::string& name) const {
        return scratch.text(std::filesystem::path("in") / name);
    }

    // An input file whose first word tells the converter what to do.
    void add(const std::string& name, const std::string& kind) {
        std::ofstream(input(name)) << kind << "\n";
        files.append({input(name), name, "X"});
    }

    // The same anywhere in the test's folder, the output folder too.
    void addAt(const std::filesystem::path& path, const std::string& kind) {
        std::ofstream(path) << kind << "\n";
        files.append({platform::fromStdPath(path), path.filename().string(), "X"});
    }

    std::unique_ptr<engine::ConversionRun> makeRun() {
        return std::make_unique<engine::ConversionRun>(
            view, files, options, engine::RunFolders{scratch.text("program"), staging}, converters);
    }

    // Whether a piece of that final name is in the output folder under its temporary name:
    // beside the final names where a leading dot hides a file, else in the hidden sub-folder of
    // its file's temporaries.
    bool hasTemporaryPiece(const std::string& name) const {
        const std::filesystem::path out = root / "out";
        const std::string prefix = engine::temporaryPiecePrefix();
        if (std::filesystem::exists(out / (prefix + name))) {
            return true;
        }
        if (!std::filesystem::exists(out)) {
            return false;
        }
        for (const auto& entry : std::filesystem::directory_iterator(out)) {
            if (entry.is_directory() && entry.path().filename().string().starts_with(prefix) &&
                std::filesystem::exists(entry.path() / name)) {
                return true;
            }
        }
        return false;
    }

    std::vector<std::string> outputNames() const {
        std::vector<std::string> names;
        if (std::filesystem::exists(root / "out")) {
            for (const auto& entry : std::filesystem::directory_iterator(root / "out")) {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // Whether a command started so far ends with the text.
    bool startedEndingWith(const std::string& text) const {
        return std::any_of(converters.started().begin(), converters.started().end(),
                           [&](const std::string& line) { return line.ends_with(text); });
    }

    ScratchFolder scratch{"run"};
    std::filesystem::path root = scratch.root();
    std::string staging = scratch.text("staging");
    ScriptedConverters converters;
    // Lets "wait" conversions go on.
    bool go = false;
    // Whether the converter has the filter that cuts many pieces out of one decode, as FFmpeg
    // has since 4.4.
    bool hasCuttingFilter = true;
    // Runs between two steps of the run, as the window's events would: lets a test act while
    // the run goes on, as a user would.
    std::function<void()> betweenSteps;
    RecordingRunView view;
    filelist::FileList files;
    settings::OptionValues options;

private:
    // How many conversions that meet have begun.
    mutable int conversionsMet = 0;

    static std::string firstWordOf(const std::string& path) {
        std::ifstream in(path);
        std::string word;
        in >> word;
        return word;
    }

    // The script of one command, from its arguments and its input's first word.
    ConverterScript answer(const engine::CommandLine& command) const {
        const std::vector<std::string>& arguments = command.arguments;
        if (arguments.size() == 3 && arguments[2] == "-filters") {
            ConverterScript list{
                .prints = {"Filters:\n", " ... asplit   A->N  Pass on the audio input.\n"}};
            if (hasCuttingFilter) {
                list.prints.push_back(" ... asegment A->N  Segment audio stream.\n");
            }
            return list;
        }
        // A FLAC input decoded whole into the staging folder: a copy under the target's name.
        if (arguments.size() > 5 && arguments[1] == "-threads") {
            return {.writes = [](const engine::CommandLine& decode) {
                std::filesystem::copy_file(decode.arguments[4], decode.arguments[5],
                                           std::filesystem::copy_options::overwrite_existing);
            }};
        }
        // The input follows -i; a whole-file command cuts by -segment_time into a pattern, a
        // piece command writes the one file named last, a command of several pieces each of its
        // files.
        std::string in;
        int pieceSeconds = 0;
        for (size_t i = 1; i < arguments.size(); ++i) {
            if (arguments[i - 1] == "-i") {
                in = arguments[i];
            } else if (arguments[i - 1] == "-segment_time") {
                pieceSeconds = std::stoi(arguments[i]);
            }
        }
        const std::string out = arguments.back();
        const std::vector<std::string> outs = commandOutputs(arguments);
        const std::string kind = firstWordOf(in);
        const auto has = [&](const std::string& argument, const std::string& value) {
            const auto at = std::find(arguments.begin(), arguments.end(), argument);
            return at != arguments.end() && at + 1 != arguments.end() && at[1] == value;
        };
        if (kind == "corrupt") {
            return {.prints = {in + ": Invalid data found when processing input\n"},
                    .exitStatus = 1};
        }
        ConverterScript script;
        script.prints = {"Input #0, fake, from '" + in + "':\n",
                         (kind == "noduration" || kind == "nodurmeet") && in.ends_with(".flac")
                             ? "  Duration: N/A, bitrate: N/A\n"
                             : "  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s\n"};
        if (arguments.size() == 3) {
            script.prints.push_back("At least one output file must be specified\n");
            script.exitStatus = 1;
            return script;
        }
        script.prints.push_back("size=N/A time=N/A bitrate=N/A\r");
        script.prints.push_back("size=N/A time=00:00:02.50 bitrate=N/A\r");
        if (kind == "meet" || kind == "meetfail" || kind == "nodurmeet") {
            ++conversionsMet;
            script.waitsFor = [this] { return conversionsMet >= 2; };
            if (kind == "meetfail") {
                script.prints.push_back("Error while encoding: the fake encoder gave up\n");
                script.exitStatus = 1;
                return script;
            }
        }
        if (kind == "hold" || kind == "stubborn") {
            script.holds = true;
            script.ignoresRequest = kind == "stubborn";
            script.writes = [first = outs.front()](const engine::CommandLine&) {
                writePiece(first, 0);
            };
            return script;
        }
        if (kind == "wait") {
            script.waitsFor = [this] { return go; };
        }
        if (kind == "nopiece") {
            return script;
        }
        if (kind == "short" && has("-ss", "3")) {
            script.prints.push_back("Output file is empty, nothing was encoded (check -ss / -t / "
                                    "-frames parameters if used)\n");
            script.writes = [out](const engine::CommandLine&) {
                std::ofstream(out) << "header only\n";
            };
            return script;
        }
        script.writes = [outs, out, pieceSeconds](const engine::CommandLine&) {
            if (pieceSeconds == 0) {
                for (const std::string& piece : outs) {
                    std::ofstream(piece) << "piece\n";
                }
                return;
            }
            for (int i = 0; i * pieceSeconds < 5; ++i) {
                writePiece(out, i);
            }
        };
        // The last position is left out for "noduration", so that the bar ends where the total
        // puts it, and for "wait", whose bar stays where it is while the converter waits; the
        // decode of "short" reaches only 3.5 s. As FFmpeg counts it, the position runs from where
        // the command's output starts (every -ss) and stops at its first -t: a piece on its own
        // counts its own length.
        if (kind != "noduration" && kind != "wait") {
            // Hundredths of a second, read and written whatever the locale, as FFmpeg does.
            const auto hundredths = [](const std::string& seconds) {
                double value = 0;
                std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
                return static_cast<long>(value * 100 + 0.5);
            };
            long left = kind == "short" ? 350 : 500;
            std::optional<long> limit;
            for (size_t i = 1; i < arguments.size(); ++i) {
                if (arguments[i - 1] == "-ss") {
                    left -= hundredths(arguments[i]);
                } else if (arguments[i - 1] == "-t" && !limit) {
                    limit = hundredths(arguments[i]);
                }
            }
            left = std::max(0L, limit ? std::min(left, *limit) : left);
            const std::string position =
                "00:00:" + std::string(left < 1000 ? "0" : "") + std::to_string(left / 100) + "." +
                std::to_string(left % 100 / 10) + std::to_string(left % 10);
            script.prints.push_back(std::string("size=N/A time=") + position + " bitrate=N/A\n");
        }
        // A file cut piece by piece fails at its last piece, the one without a length, and
        // ends with status 0 all the same, as FFmpeg does when it cannot finish its one output
        // file.
        const bool hasLength =
            std::find(arguments.begin(), arguments.end(), "-t") != arguments.end();
        if (kind == "failing" && (pieceSeconds > 0 || !hasLength)) {
            script.prints.push_back("Error writing trailer of fake output\n");
            script.exitStatus = pieceSeconds > 0 ? 1 : 0;
        }
        return script;
    }

    // Writes piece `number` of a numbered pattern ("...%05d.mp3"), or the one file named.
    static void writePiece(const std::string& pattern, int number) {
        const auto at = pattern.find("%05d");
        if (at == std::string::npos) {
            std::ofstream(pattern) << "piece " << number << "\n";
            return;
        }
        std::string digits = std::to_string(number);
        digits.insert(0, 5 - digits.size(), '0');
        std::ofstream(pattern.substr(0, at) + digits + pattern.substr(at + 4))
            << "piece " << number << "\n";
    }
};

} // namespace sonvark::test
