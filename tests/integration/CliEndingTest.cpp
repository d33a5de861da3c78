// The command-line program ended before its run is over (a signal, or its output piped into a
// program that has gone), and runs that follow one that could not clean up: no converter may
// run on and no working folder may stay behind. The converter here is the fake converter in a
// program folder of the test's own, beside a copy of the program, so that it can be made to
// wait in the middle of a conversion for as long as the test needs.

#include "../support/ConverterLink.h"
#include "MediaCorpus.h"
#include "platform/ChildProcess.h"
#include "platform/ProcessList.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <functional>
#include <map>
#include <sstream>
#include <thread>

namespace sonvark::test {
namespace {

// Answers the probe as FFmpeg would for a three-second input, which the one-second split plans as
// three pieces: enough for a piece after the one a conversion waits in, and few enough that a
// run through every piece starts only a few converters. The name of the input counts only for
// a command that opens it at its beginning (the probe, and the first piece's); a command that
// opens it later ends at once without a piece. A command on an input whose name holds "piece"
// first reads from it, as FFmpeg opens its input (a named pipe blocks it there), and a
// conversion of it writes its first piece and ends well; with "probewait" in the name as well,
// its probe marks that it has begun and waits on the FIFO before it ends. One whose name holds
// "wait" writes one piece, marks that it has begun and then waits on a FIFO that is never written
// to; with "stubborn" in the name as well it ignores SIGTERM. Any other conversion ends at once
// without a piece. Its waits are for the FIFO's writer, never for a time.
std::vector<std::string> fakeConverter(const std::string& marker, const std::string& fifo) {
    return {"if:from-start,name~stubborn",
            "ignore-term",
            "if:from-start,name~piece",
            "read-input",
            "if:any",
            "print:Input #0, wav, from '{input}':\\n",
            "print:  Duration: 00:00:03.00, start: 0.000000, bitrate: 1411 kb/s\\n",
            "if:probe,name~probewait",
            "write-pid:" + marker,
            "read-line:" + fifo,
            "if:probe",
            "exit:1",
            "if:convert,from-start,name~piece",
            "piece:piece\\n",
            "exit:0",
            "if:convert,from-start,name~wait",
            "piece:piece\\n",
            "print:size=N/A time=00:00:01.00 bitrate=N/A\\r",
            "write-pid:" + marker,
            "read-line:" + fifo,
            "if:any",
            "exit:0"};
}

class CliEndingTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const std::string& folder : {program + "/data", input, temporary, runtime, scratch}) {
            fs::create_directories(folder);
        }
        fs::permissions(runtime, fs::perms::owner_all);
        fs::copy_file(SONVARK_CLI, program + "/sonvark-cli");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        placeActingConverter(converter, fakeConverter(marker, fifo));
        writeWhole(fs::path(input) / "wait.wav", "audio");
        writeWhole(fs::path(input) / "quick.wav", "audio");
    }

    // Starts the program with the given output for standard output; `beforeStart` runs in the
    // new process, under the id the program will have.
    pid_t start(const std::string& executable, const std::string& file, int out,
                const std::function<void()>& beforeStart = {},
                const std::vector<std::string>& more = {}) {
        std::vector<std::string> arguments = cliSettings("mp3", "1s", output);
        arguments.insert(arguments.begin(), executable);
        arguments.push_back(file);
        arguments.insert(arguments.end(), more.begin(), more.end());
        const int err =
            ::open((scratch + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The user's own settings are never read.
        const pid_t pid = startProgram(arguments,
                                       {{"TMPDIR", temporary},
                                        {"XDG_RUNTIME_DIR", runtime},
                                        {"XDG_CONFIG_HOME", scratch + "/config"}},
                                       out, err, beforeStart);
        ::close(err);
        return pid;
    }

    // The raw wait status of the program, once it has ended; it is killed if it does not end.
    int waitForEnd(pid_t pid) {
        int status = 0;
        if (!waitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; })) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            ADD_FAILURE() << "the program did not end";
        }
        return status;
    }

    std::string linkOf(pid_t pid) const {
        return temporary + "/sonvark-" + std::to_string(::getuid()) + "-cli-" +
               std::to_string(pid) + "/svcli" + std::to_string(pid);
    }

    // Starts a conversion that waits, and returns once the converter is in the middle of it.
    pid_t startWaitingConversion(int out, const std::vector<std::string>& more = {}) {
        const pid_t pid = start(program + "/sonvark-cli", input + "/wait.wav", out, {}, more);
        EXPECT_TRUE(waitFor([&] { return fs::exists(marker) && !readWhole(marker).empty(); }));
        EXPECT_TRUE(platform::isProgramRunning(linkOf(pid)));
        return pid;
    }

    void expectNothingLeft(pid_t pid) {
        EXPECT_FALSE(platform::isProgramRunning(linkOf(pid))) << "the converter runs on";
        // A converter that did run on would wait for ever; it goes with the failed test.
        platform::killProgram(linkOf(pid));
        EXPECT_TRUE(fs::is_empty(temporary)) << "a working folder stayed behind";
        EXPECT_TRUE(fs::is_empty(runtime));
    }

    TempTree tree;
    const std::string program = tree / "program";
    const std::string converter = program + "/data/conv";
    const std::string input = tree / "in";
    const std::string output = tree / "out";
    const std::string temporary = tree / "tmp";
    const std::string runtime = tree / "runtime";
    const std::string scratch = tree / "scratch";
    const std::string marker = tree / "converting";
    const std::string fifo = tree / "never-written";
};

// Every ending signal stops the run as the window's Stop does: the converter is ended and the
// unfinished file's piece deleted, so that a closed terminal leaves no short piece that looks
// complete. Ctrl-C and SIGTERM print the summary naming the file and end with status 130; the
// others end with the signal's own status (QUIT as 128 + 3, without a core dump).
TEST_F(CliEndingTest, EndingSignalsEndTheConverterAndDeleteTheUnfinishedPieces) {
    struct Case {
        int signal;
        bool summary;
    };
    for (const Case& c :
         {Case{SIGTERM, true}, Case{SIGINT, true}, Case{SIGHUP, false}, Case{SIGQUIT, false}}) {
        SCOPED_TRACE(::strsignal(c.signal));
        fs::remove(marker);
        fs::remove_all(output);
        const int out = ::open((scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const pid_t pid = startWaitingConversion(out);
        ::close(out);
        // The piece is written under its temporary name until its command ends well.
        const fs::path temporaryPiece =
            fs::path(output) / (".sonvark-" + std::to_string(pid) + "-wait00000.mp3");
        ASSERT_TRUE(fs::exists(temporaryPiece));

        ::kill(pid, c.signal);
        const int status = waitForEnd(pid);

        expectNothingLeft(pid);
        EXPECT_FALSE(fs::exists(fs::path(output) / "wait00000.mp3"));
        EXPECT_FALSE(fs::exists(temporaryPiece));
        const std::string summary = readWhole(scratch + "/out");
        const std::string stopped = "Stopped before they were finished (their pieces were "
                                    "deleted): 1\n  " +
                                    input + "/wait.wav\n";
        if (c.summary) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
            EXPECT_NE(summary.find(stopped), std::string::npos) << summary;
        } else {
            if (c.signal == SIGQUIT) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGQUIT) << status;
            } else {
                EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << status;
            }
            EXPECT_EQ(summary.find(stopped), std::string::npos) << summary;
            EXPECT_NE(readWhole(scratch + "/err").find("pieces were deleted"), std::string::npos)
                << readWhole(scratch + "/err");
        }
    }
}

// A program killed outright cannot end its converter itself: the kernel ends it, so that it
// does not write on into a piece nobody finishes. The next run removes the working folder.
TEST_F(CliEndingTest, AKilledProgramTakesItsConverterWithIt) {
    const int out = ::open((scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = startWaitingConversion(out);
    ::close(out);

    ::kill(pid, SIGKILL);
    const int status = waitForEnd(pid);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    EXPECT_TRUE(waitFor([&] { return !platform::isProgramRunning(linkOf(pid)); }))
        << "the converter runs on";
    platform::killProgram(linkOf(pid));
    fs::remove_all(fs::path(linkOf(pid)).parent_path());
}

// Ctrl-C in the middle of the second of three files: the first file's piece stays, the second
// file's goes, the third is never started, and no converter is left.
TEST_F(CliEndingTest, CtrlCInTheSecondOfThreeFilesKeepsOnlyTheFirstFilesPieces) {
    writeWhole(fs::path(input) / "a-piece.wav", "audio");
    writeWhole(fs::path(input) / "c-piece.wav", "audio");
    const int out = ::open((scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = start(program + "/sonvark-cli", input + "/a-piece.wav", out, {},
                            {input + "/wait.wav", input + "/c-piece.wav", "--jobs", "1"});
    ::close(out);
    ASSERT_TRUE(waitFor([&] { return fs::exists(marker) && !readWhole(marker).empty(); }));

    ::kill(pid, SIGINT);
    const int status = waitForEnd(pid);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    expectNothingLeft(pid);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(output)) {
        left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{"a-piece00000.mp3"});
    const std::string summary = readWhole(scratch + "/out");
    EXPECT_NE(summary.find("Converted: 1 of 3 files\nThe run was stopped. Not tried: 1\n"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("  " + input + "/wait.wav\n"), std::string::npos) << summary;
}

// A converter that ignores SIGTERM is killed, and a second Ctrl-C while the tool stops leaves
// no converter behind either.
TEST_F(CliEndingTest, ASecondCtrlCWhileStoppingLeavesNoConverter) {
    writeWhole(fs::path(input) / "stubborn-wait.wav", "audio");
    const int out = ::open((scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = start(program + "/sonvark-cli", input + "/stubborn-wait.wav", out);
    ::close(out);
    ASSERT_TRUE(waitFor([&] { return fs::exists(marker) && !readWhole(marker).empty(); }));

    ::kill(pid, SIGINT);
    ASSERT_TRUE(
        waitFor([&] { return readWhole(scratch + "/err").find("stopping") != std::string::npos; }));
    ::kill(pid, SIGINT);
    const int status = waitForEnd(pid);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    expectNothingLeft(pid);
    EXPECT_FALSE(fs::exists(fs::path(output) / "stubborn-wait00000.mp3"));
}

// An input replaced by a named pipe after its probe: the converter of its pieces would wait for
// ever to open it. The file fails with the reason, and the run goes on to the next file.
TEST_F(CliEndingTest, AnInputReplacedByANamedPipeFailsThatFileAlone) {
    const std::string swapped = input + "/probewait-piece.wav";
    writeWhole(swapped, "audio");
    writeWhole(fs::path(input) / "c-piece.wav", "audio");
    const int out = ::open((scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid =
        start(program + "/sonvark-cli", swapped, out, {}, {input + "/c-piece.wav", "--jobs", "1"});
    ::close(out);
    ASSERT_TRUE(waitFor([&] { return fs::exists(marker) && !readWhole(marker).empty(); }));

    fs::remove(swapped);
    ASSERT_EQ(::mkfifo(swapped.c_str(), 0600), 0);
    // The probe ends, and the file's conversion would begin.
    writeWhole(fifo, "go\n");
    const int status = waitForEnd(pid);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    expectNothingLeft(pid);
    const std::string summary = readWhole(scratch + "/out");
    EXPECT_NE(summary.find("Converted: 1 of 2 files"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  " + swapped + "\n    The input is no longer a regular file"),
              std::string::npos)
        << summary;
    EXPECT_TRUE(fs::exists(fs::path(output) / "c-piece00000.mp3"));
    EXPECT_FALSE(fs::exists(fs::path(output) / "probewait-piece00000.mp3"));
}

TEST_F(CliEndingTest, AClosedOutputPipeEndsTheRunLikeSIGPIPE) {
    // The program must not hold the reading end itself, or the pipe would never lose its
    // last reader.
    int pipeEnds[2];
    ASSERT_EQ(::pipe2(pipeEnds, O_CLOEXEC), 0);
    const pid_t pid = startWaitingConversion(pipeEnds[1]);
    ::close(pipeEnds[1]);

    // The reader goes, as "head -1" does once it has its line.
    ::close(pipeEnds[0]);
    const int status = waitForEnd(pid);

    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGPIPE) << status;
    expectNothingLeft(pid);
    EXPECT_FALSE(fs::exists(fs::path(output) / "wait00000.mp3"));
}

TEST_F(CliEndingTest, FoldersOfRunsThatNoLongerExistAreRemovedWithTheirConverters) {
    // A run that was killed outright: its process is gone, its converter still runs from the
    // link in its working folder.
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ::waitpid(gone, nullptr, 0);
    const std::string leftFolder = fs::path(linkOf(gone)).parent_path().string();
    fs::create_directories(leftFolder);
    fs::permissions(leftFolder, fs::perms::owner_all);
    writeWhole(fs::path(leftFolder) / "tmp.wav", "half a decode");
    fs::create_symlink(converter, linkOf(gone));
    auto started = platform::ChildProcess::start({linkOf(gone), "read-line:" + fifo});
    ASSERT_TRUE(started.has_value());
    platform::ChildProcess leftConverter = *std::move(started);
    ASSERT_TRUE(waitFor([&] { return platform::isProgramRunning(linkOf(gone)); }));
    // A folder of the pattern whose id is a live process, but not of this program.
    const std::string notTheTool = fs::path(linkOf(::getpid())).parent_path().string();
    fs::create_directories(notTheTool);
    fs::permissions(notTheTool, fs::perms::owner_all);

    const int out = ::open((scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = start(program + "/sonvark-cli", input + "/quick.wav", out);
    ::close(out);
    const int status = waitForEnd(pid);

    EXPECT_TRUE(WIFEXITED(status)) << status;
    const auto ended = leftConverter.waitForExit();
    ASSERT_TRUE(ended.has_value());
    EXPECT_EQ(ended->kind, platform::ExitStatus::Kind::Signalled);
    EXPECT_FALSE(fs::exists(leftFolder));
    EXPECT_FALSE(fs::exists(notTheTool));
    EXPECT_TRUE(fs::is_empty(temporary));
}

// Somebody else may make the program's working folder first; the run must still convert,
// in another private folder, and leave theirs as it is.
TEST_F(CliEndingTest, AForeignFolderAtTheWorkingPathDoesNotStopTheRun) {
    makeTone(fs::path(input) / "tone.wav", scratch, "2");
    const std::string uid = std::to_string(::getuid());
    const auto plant = [&] {
        const std::string taken =
            temporary + "/sonvark-" + uid + "-cli-" + std::to_string(::getpid());
        ::mkdir(taken.c_str(), 0777);
        ::chmod(taken.c_str(), 0777);
        writeWhole(fs::path(taken) / "theirs", "planted");
    };
    const int out = ::open((scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid = start(SONVARK_CLI, input + "/tone.wav", out, plant);
    ::close(out);
    const int status = waitForEnd(pid);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << status << readWhole(scratch + "/out") << readWhole(scratch + "/err");
    EXPECT_TRUE(fs::exists(fs::path(output) / "tone00000.mp3"));
    const fs::path taken = fs::path(linkOf(pid)).parent_path();
    EXPECT_EQ(fs::status(taken).permissions(), fs::perms::all);
    EXPECT_EQ(readWhole(taken / "theirs"), "planted");
    EXPECT_TRUE(fs::is_empty(runtime)) << "the private folder used instead is removed";
    fs::remove_all(taken);
    EXPECT_TRUE(fs::is_empty(temporary));
}

// With --report json a stopped run still gives every file its line on the output: the finished
// file converted, the one in progress stopped, the one never reached not tried; the summary for
// people is on the error stream.
TEST_F(CliEndingTest, AStoppedRunReportsEachFileAsJson) {
    writeWhole(fs::path(input) / "a-piece.wav", "audio");
    writeWhole(fs::path(input) / "c-piece.wav", "audio");
    const int out = ::open((scratch + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const pid_t pid =
        start(program + "/sonvark-cli", input + "/a-piece.wav", out, {},
              {input + "/wait.wav", input + "/c-piece.wav", "--jobs", "1", "--report", "json"});
    ::close(out);
    ASSERT_TRUE(waitFor([&] { return fs::exists(marker) && !readWhole(marker).empty(); }));

    ::kill(pid, SIGINT);
    const int status = waitForEnd(pid);

    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 130) << status;
    expectNothingLeft(pid);
    std::map<std::string, nlohmann::json> byInput;
    std::istringstream lines(readWhole(scratch + "/out"));
    for (std::string line; std::getline(lines, line);) {
        const nlohmann::json record = nlohmann::json::parse(line);
        byInput[record.at("input")] = record;
    }
    ASSERT_EQ(byInput.size(), 3u) << readWhole(scratch + "/out");
    const nlohmann::json& converted = byInput[input + "/a-piece.wav"];
    EXPECT_EQ(converted.at("outcome"), "converted") << converted;
    ASSERT_EQ(converted.at("pieces").size(), 1u) << converted;
    EXPECT_EQ(converted.at("pieces")[0].at("name"), output + "/a-piece00000.mp3");
    EXPECT_EQ(byInput[input + "/wait.wav"].at("outcome"), "stopped");
    EXPECT_TRUE(byInput[input + "/wait.wav"].at("pieces").empty());
    EXPECT_EQ(byInput[input + "/c-piece.wav"].at("outcome"), "not-tried");
    EXPECT_NE(readWhole(scratch + "/err").find("Converted: 1 of 3 files"), std::string::npos)
        << readWhole(scratch + "/err");
}

} // namespace
} // namespace sonvark::test
