#include "../RecordingRunView.h"
#include "FolderNames.h"
#include "ScratchFolder.h"
#include "ScriptedConverters.h"
#include "engine/plan/PieceCheck.h"
#include "engine/plan/TemporaryPieces.h"
#include "engine/run/ConversionRun.h"
#include "platform/HiddenFolder.h"
#include "settings/TypedChoices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;
using test::ConverterScript;

// Pieces are written under temporary names and take their final names only when the command
// that wrote them has ended well: over every way of writing a file's pieces and every way its
// command can end, no final name is seen while the command runs, none is left on a piece of a
// command that failed or was stopped, and no temporary file stays.
class ConversionRunTemporaryPiecesTest : public ::testing::Test {
protected:
    enum class Kind { Converted, Original, Amr };
    enum class Ending { Success, Failure, Stop };

    void SetUp() override { fs::create_directories(root / "in"); }

    std::vector<std::string> outputNames() const { return test::namesIn(root / "out"); }

    // The final piece names of "a" in the output folder at this moment.
    std::vector<std::string> finalNames(const std::string& extension) const {
        std::vector<std::string> names;
        for (const std::string& name : outputNames()) {
            if (isPieceName(name, "a", extension)) {
                names.push_back(name);
            }
        }
        return names;
    }

    test::ScratchFolder scratch{"temporary"};
    fs::path root = scratch.root();
};

TEST_F(ConversionRunTemporaryPiecesTest, AFinalNameAppearsOnlyWhenItsCommandEndedWell) {
    struct KindCase {
        const char* name;
        Kind kind;
        const char* extension;
    };
    const KindCase kinds[] = {{"converted", Kind::Converted, "mp3"},
                              {"original", Kind::Original, "mp3"},
                              {"amr", Kind::Amr, "amr"}};
    for (const KindCase& k : kinds) {
        for (const Ending ending : {Ending::Success, Ending::Failure, Ending::Stop}) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(static_cast<int>(ending)));
            fs::remove_all(root / "out");
            test::RecordingRunView view;
            view.choices.outputFolder = scratch.text("out");
            view.choices.splitText = "2";
            view.choices.formatIndex =
                static_cast<int>(k.kind == Kind::Converted  ? settings::Format::mp3
                                 : k.kind == Kind::Original ? settings::Format::original
                                                            : settings::Format::amr);
            filelist::FileList files;
            const std::string input = scratch.text(fs::path("in") / "a.mp3");
            std::ofstream(input) << "audio\n";
            files.append({input, "a.mp3", "X"});
            settings::OptionValues options;

            // For each piece command, the final names of its own pieces that were in the folder
            // right after it wrote them, while it still ran. Pieces of a command that ended
            // before (one command per piece) have their final names by then, rightly.
            std::vector<std::vector<std::string>> seenWhileRunning;
            const auto writesPieces = test::writesPiecesIn(view.choices.outputFolder);
            ConverterScript pieces;
            pieces.writes = [&](const CommandLine& command) {
                writesPieces(command);
                std::vector<std::string> own;
                // A temporary carries the name prefix where a leading dot hides a name, and
                // lies in a hidden sub-folder named after it elsewhere (Windows).
                const std::string prefix = temporaryPiecePrefix();
                for (const std::string& argument : command.arguments) {
                    const fs::path path(argument);
                    const std::string name = path.filename().string();
                    if (name.starts_with(prefix)) {
                        own.push_back(name.substr(prefix.size()));
                    } else if (path.parent_path().filename().string().starts_with(prefix)) {
                        own.push_back(name);
                    }
                }
                EXPECT_FALSE(own.empty()) << "a piece command writes no temporary piece";
                std::vector<std::string> seen;
                for (const std::string& name : finalNames(k.extension)) {
                    if (std::find(own.begin(), own.end(), name) != own.end()) {
                        seen.push_back(name);
                    }
                }
                seenWhileRunning.push_back(seen);
            };
            if (ending == Ending::Failure) {
                pieces.prints = {"Error while encoding\n"};
                pieces.exitStatus = 1;
            }
            pieces.holds = ending == Ending::Stop;
            test::ScriptedConverters converters;
            converters.when("-encoders", {.prints = {" A..... libopencore_amrnb OpenCORE AMR-NB "
                                                     "(codec amr_nb)\n"}});
            converters.when("-y", pieces);
            converters.when(
                " -i ",
                {.prints = {"Input #0, mp3, from 'in':\n",
                            "  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s\n",
                            "  Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s\n"}});

            ConversionRun run(view, files, options,
                              RunFolders{scratch.text("program"), scratch.text("staging")},
                              converters);
            (void)run.begin();
            while (run.running() && seenWhileRunning.empty()) {
                (void)run.tick();
            }
            ASSERT_FALSE(seenWhileRunning.empty()) << "no piece command ran";
            if (ending == Ending::Stop) {
                run.stop();
            }
            while (run.running()) {
                const RunStep step = run.tick();
                if (step.nextTickMilliseconds > 0) {
                    std::this_thread::sleep_for(
                        std::chrono::milliseconds(step.nextTickMilliseconds));
                }
            }

            for (const std::vector<std::string>& seen : seenWhileRunning) {
                EXPECT_TRUE(seen.empty()) << "a final name while its command ran: " << seen.front();
            }
            const std::string ext = k.extension;
            const std::vector<std::string> expected =
                ending == Ending::Success
                    ? std::vector<std::string>{"a00000." + ext, "a00001." + ext, "a00002." + ext}
                    : std::vector<std::string>{};
            // Nothing else is there: no temporary file stays.
            EXPECT_EQ(outputNames(), expected);
            EXPECT_EQ(run.lastReport().converted, ending == Ending::Success ? 1 : 0);
        }
    }
}

// A complete piece replaces an older piece of its name in one step, on every system; a piece the
// command never wrote (past the end of the audio) is no failure and leaves the older one alone.
TEST_F(ConversionRunTemporaryPiecesTest, AWrittenPieceReplacesAnOlderOneOfItsName) {
    fs::create_directories(root / "out");
    const auto contentOf = [&](const std::string& name) {
        std::string content;
        std::getline(std::ifstream(root / "out" / name), content);
        return content;
    };
    const auto finalPath = [&](const std::string& name) {
        return scratch.text(fs::path("out") / name);
    };
    for (const char* name : {"a00000.mp3", "a00001.mp3"}) {
        std::ofstream(root / "out" / name) << "older";
    }
    std::ofstream(temporaryPiecePath(finalPath("a00000.mp3"), temporaryPiecePrefix()))
        << "complete";

    for (const char* name : {"a00000.mp3", "a00001.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(placePiece(temporaryPiecePath(finalPath(name), temporaryPiecePrefix()),
                               finalPath(name)));
    }

    EXPECT_EQ(outputNames(), (std::vector<std::string>{"a00000.mp3", "a00001.mp3"}));
    EXPECT_EQ(contentOf("a00000.mp3"), "complete");
    EXPECT_EQ(contentOf("a00001.mp3"), "older");
}

// What a Sonvark that was killed (or lost its power) left in a folder goes with the next run
// that writes into it; only names of the temporary pattern, and never those of this process.
TEST_F(ConversionRunTemporaryPiecesTest, TemporariesOfAProcessThatIsGoneAreRemoved) {
    fs::create_directories(root / "out");
    // No process has this id: it lies beyond the largest one a system gives.
    const std::vector<std::string> abandoned = {".sonvark-2147483646-a00000.mp3",
                                                ".sonvark-2147483646-b00003.amr~2"};
    const std::vector<std::string> kept = {
        ".sonvark-notes.txt",  "sonvark-2147483646-a00000.mp3",
        ".sonvark-2147483646", ".sonvark--a00000.mp3",
        "a00000.mp3",          temporaryPiecePrefix() + "a00001.mp3"};
    for (const std::string& name : abandoned) {
        std::ofstream(root / "out" / name) << "cut short";
    }
    for (const std::string& name : kept) {
        std::ofstream(root / "out" / name) << "kept";
    }
    // A sub-folder of the pattern: where temporaries lie in sub-folders (Windows), one of a
    // process that is gone goes with the files in it, and one that holds a folder, which Sonvark
    // never makes, stays with that folder. Where a leading dot hides a name, Sonvark makes no
    // such sub-folders and leaves them all alone.
    fs::create_directories(root / "out" / ".sonvark-2147483646-1");
    std::ofstream(root / "out" / ".sonvark-2147483646-1" / "a00000.mp3") << "cut short";
    std::ofstream(root / "out" / ".sonvark-2147483646-1" / "a00001.mp3") << "cut short";
    fs::create_directories(root / "out" / ".sonvark-2147483646-2" / "photos");
    std::ofstream(root / "out" / ".sonvark-2147483646-2" / "a00000.mp3") << "cut short";
    removeAbandonedTemporaries(scratch.text("out"));
    std::vector<std::string> expected = kept;
    expected.push_back(".sonvark-2147483646-2");
    if (platform::leadingDotHidesNames()) {
        expected.push_back(".sonvark-2147483646-1");
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(outputNames(), expected);
    EXPECT_EQ(test::namesIn(root / "out" / ".sonvark-2147483646-2"),
              platform::leadingDotHidesNames() ? (std::vector<std::string>{"a00000.mp3", "photos"})
                                               : std::vector<std::string>{"photos"});
}

// Each file's temporaries are out of sight: on Windows in a hidden sub-folder of the output
// folder of the file's own, which goes with the file's last temporary, so that the end of one
// file never takes away the place where another file's converter writes; where a leading dot
// hides a name, under the name prefix in the folder itself.
TEST_F(ConversionRunTemporaryPiecesTest, EachFileWritesItsTemporariesOutOfSight) {
    fs::create_directories(root / "out");
    const std::string out = scratch.text("out");
    const std::string first = prepareTemporaryPieces(out);
    const std::string second = prepareTemporaryPieces(out);
    ASSERT_TRUE(first.starts_with(temporaryPiecePrefix())) << first;
    if (platform::leadingDotHidesNames()) {
        EXPECT_EQ(first, temporaryPiecePrefix());
        EXPECT_EQ(second, first);
        EXPECT_EQ(outputNames(), std::vector<std::string>{});
    } else {
        EXPECT_TRUE(first.ends_with("/")) << first;
        EXPECT_NE(second, first);
        EXPECT_TRUE(fs::is_directory(root / "out" / first));
        EXPECT_TRUE(fs::is_directory(root / "out" / second));
    }
    // The second file's temporary piece of "b" is being written as the first file ends.
    std::ofstream(temporaryPiecePath(out + "/a00000.mp3", first)) << "complete";
    std::ofstream(temporaryPiecePath(out + "/a00001.mp3", first)) << "cut short";
    std::ofstream(temporaryPiecePath(out + "/b00000.mp3", second)) << "being written";
    EXPECT_TRUE(placePiece(temporaryPiecePath(out + "/a00000.mp3", first), out + "/a00000.mp3"));
    removeTemporaryPieces(out + "/", first, "a", "mp3");

    std::vector<std::string> expected = {"a00000.mp3"};
    expected.push_back(platform::leadingDotHidesNames() ? temporaryPiecePrefix() + "b00000.mp3"
                                                        : second.substr(0, second.size() - 1));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(outputNames(), expected);
    std::string content;
    std::getline(std::ifstream(temporaryPiecePath(out + "/b00000.mp3", second)), content);
    EXPECT_EQ(content, "being written");

    removeTemporaryPieces(out + "/", second, "b", "mp3");
    EXPECT_EQ(outputNames(), std::vector<std::string>{"a00000.mp3"});
}

// A folder that holds a complete older set of a file's pieces holds, after the run, the older
// set as it was and, as the run's options say, the new set in its place (the older pieces
// beyond it gone) or beside it under the "(2)" name; a file that fails or is stopped part-way,
// after some of its pieces were complete, changes nothing, and a skipped file is not converted.
// A reservation of the set's names left by a process that is gone does not count.
TEST_F(ConversionRunTemporaryPiecesTest, AnOlderSetIsReplacedWholeOrKeptWhole) {
    struct Case {
        const char* name;
        settings::Format format;
        std::int16_t existing;
        Ending ending;
    };
    const std::vector<Case> cases = [] {
        std::vector<Case> all;
        for (const auto& [name, format] : {std::pair{"converted", settings::Format::mp3},
                                           std::pair{"original", settings::Format::original}}) {
            for (const std::int16_t existing :
                 {settings::kExistingReplace, settings::kExistingKeep}) {
                for (const Ending ending : {Ending::Success, Ending::Failure, Ending::Stop}) {
                    all.push_back({name, format, existing, ending});
                }
            }
            all.push_back({name, format, settings::kExistingSkip, Ending::Success});
        }
        return all;
    }();
    const std::vector<std::string> older = {"a00000.mp3", "a00001.mp3", "a00002.mp3", "a00003.mp3",
                                            "a00004.mp3"};
    const auto newSet = [](const std::string& baseName) {
        return std::vector<std::string>{baseName + "00000.mp3", baseName + "00001.mp3",
                                        baseName + "00002.mp3"};
    };
    const auto contentOf = [&](const std::string& name) {
        std::string content;
        std::getline(std::ifstream(root / "out" / name), content);
        return content;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " existing " + std::to_string(c.existing) + " ending " +
                     std::to_string(static_cast<int>(c.ending)));
        fs::remove_all(root / "out");
        fs::create_directories(root / "out");
        for (const std::string& name : older) {
            std::ofstream(root / "out" / name) << "older";
        }
        // No process has this id: it lies beyond the largest one a system gives.
        std::ofstream(root / "out" / ".sonvark-set-a.mp3") << "2147483646";
        test::RecordingRunView view;
        view.choices.outputFolder = scratch.text("out");
        view.choices.splitText = "2";
        view.choices.formatIndex = static_cast<int>(c.format);
        filelist::FileList files;
        const std::string input = scratch.text(fs::path("in") / "a.mp3");
        std::ofstream(input) << "audio\n";
        files.append({input, "a.mp3", "X"});
        settings::OptionValues options;
        options.existingSet = c.existing;

        // The command that writes the second piece fails or holds; a command per piece has
        // written the first one completely by then.
        const Ending ending = c.ending;
        ConverterScript pieces;
        pieces.writes = test::writesPiecesIn(view.choices.outputFolder);
        pieces.dependsOn = [ending](const CommandLine& command) {
            ConverterScript script;
            const bool second = std::any_of(
                command.arguments.begin(), command.arguments.end(),
                [](const std::string& argument) { return argument.ends_with("00001.mp3"); });
            if (second && ending == Ending::Failure) {
                script.prints = {"Error while encoding\n"};
                script.exitStatus = 1;
            }
            script.holds = second && ending == Ending::Stop;
            return script;
        };
        test::ScriptedConverters converters;
        converters.when("-y", pieces);
        converters.when(
            " -i ", {.prints = {"Input #0, mp3, from 'in':\n",
                                "  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s\n",
                                "  Stream #0:0: Audio: mp3, 44100 Hz, stereo, fltp, 128 kb/s\n"}});

        ConversionRun run(view, files, options,
                          RunFolders{scratch.text("program"), scratch.text("staging")}, converters);
        (void)run.begin();
        if (c.ending == Ending::Stop) {
            while (run.running() && converters.startedWith("00001.mp3") == 0) {
                (void)run.tick();
            }
            ASSERT_TRUE(run.running());
            run.stop();
        }
        while (run.running()) {
            const RunStep step = run.tick();
            if (step.nextTickMilliseconds > 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(step.nextTickMilliseconds));
            }
        }

        std::vector<std::string> expected = older;
        std::vector<std::string> written;
        if (c.ending == Ending::Success && c.existing == settings::kExistingReplace) {
            expected = written = newSet("a");
        } else if (c.ending == Ending::Success && c.existing == settings::kExistingKeep) {
            written = newSet("a (2)");
            expected.insert(expected.begin(), written.begin(), written.end());
        } else if (c.ending == Ending::Failure && c.existing == settings::kExistingKeep &&
                   c.format == settings::Format::mp3) {
            // Beside the older set, the complete first piece of a command per piece stays, as
            // it does for any failed file whose names held no set.
            written = {"a (2)00000.mp3"};
            expected.insert(expected.begin(), written.begin(), written.end());
        }
        // Nothing else is there: no temporary piece and no reservation stays.
        EXPECT_EQ(outputNames(), expected);
        for (const std::string& name : outputNames()) {
            const bool isNew = std::find(written.begin(), written.end(), name) != written.end();
            EXPECT_EQ(contentOf(name), isNew ? "piece" : "older") << name;
        }
        EXPECT_EQ(run.lastReport().pieces.size(), written.size());
        if (c.existing == settings::kExistingSkip) {
            // A skip asked for is told as such, never as a failure.
            EXPECT_EQ(converters.startedWith("-y"), 0);
            EXPECT_TRUE(run.lastReport().failed.empty());
            EXPECT_TRUE(run.lastReport().allSucceeded());
            ASSERT_EQ(run.lastReport().skipped.size(), 1u);
            EXPECT_EQ(run.lastReport().skipped.front().input, input);
            EXPECT_NE(run.lastReport().skipped.front().reason.find("already in the output folder"),
                      std::string::npos);
            ASSERT_EQ(view.outcomes.size(), 1u);
            EXPECT_EQ(view.outcomes.front().kind, FileOutcome::Kind::Skipped);
        }
    }
}

} // namespace
} // namespace sonvark::engine
