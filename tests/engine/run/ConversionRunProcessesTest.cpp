// Which processes a conversion run waits for and ends: only converters started through its own
// converter's path, never another program of the user that is merely called the same.
#include "engine/run/ConversionRun.h"

#include "../RecordingRunView.h"
#include "../support/NamedFakeConv.h"
#include "../support/TemporaryFolder.h"
#include "../support/TestHost.h"
#include "platform/ProcessList.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sonvark::engine {
namespace {

namespace fs = std::filesystem;

// A converter that answers every command at once as FFmpeg would for a five-second input,
// without writing a piece.
const std::vector<std::string> kFiveSecondsAnswer = {
    "print:  Duration: 00:00:05.00, start: 0.000000, bitrate: 128 kb/s\\n", "exit:0"};

platform::ChildProcess startChild(const std::vector<std::string>& arguments) {
    auto started = platform::ChildProcess::start(arguments);
    if (!started.has_value()) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    return *std::move(started);
}

// The signal that ended the child. One that nothing else ended is ended here with SIGTERM.
int signalThatEnded(platform::ChildProcess& child) {
    kill(child.pid(), SIGTERM);
    const auto status = child.waitForExit();
    return status && status->kind == platform::ExitStatus::Kind::Signalled ? status->value : 0;
}

TEST(ConversionRunProcessesTest, EndsItsOwnStaleConverterButNeverAnotherProgramCalledConv) {
    const test::TemporaryFolder temporary("run");
    const fs::path root = temporary.root();
    fs::create_directories(root / "data");
    fs::create_directories(root / "in");
    const std::string converter = (root / "data" / "conv").string();
    test::placeActingConverter(converter, kFiveSecondsAnswer);

    // The user's own program called conv in another folder, and a converter of this program
    // left over from an earlier run.
    test::NamedFakeConv otherConv("conv");
    platform::ChildProcess stranger = otherConv.start({"sleep:60000"});
    // Given actions of its own, the run's converter stands for one that never ends by itself.
    platform::ChildProcess stale = startChild({converter, "sleep:600000"});
    test::waitUntilNamed(stale.pid(), "conv");
    ASSERT_TRUE(platform::isProgramRunning(converter));

    test::RecordingRunView view;
    view.choices.outputFolder = (root / "out").string();
    view.choices.splitText = "2";
    filelist::FileList files;
    const std::string input = (root / "in" / "a.mp3").string();
    std::ofstream(input) << "audio\n";
    files.append({input, "a.mp3", "MP3"});
    settings::OptionValues options;
    options.soundReminder = 1;
    const auto codePage = platform::makeUtf8CodePage();
    ConversionRun run(view, files, options, *codePage,
                      RunFolders{(root / "program").string(), (root / "staging").string()},
                      ConverterLocation{converter});

    ASSERT_EQ(run.start(), StartResult::Armed);
    // The run returns only when no converter of its own is left. Had it waited for the other
    // conv as well, it would have returned only when that one ended, a minute later.
    run.runToEnd();

    EXPECT_EQ(run.lastReport().ending, RunReport::Ending::Finished);
    // The file was tried to its end: the converter wrote no piece, so it failed and stays.
    ASSERT_EQ(run.lastReport().failed.size(), 1u);
    EXPECT_EQ(run.lastReport().failed[0].reason, "The converter wrote no piece.");
    EXPECT_EQ(signalThatEnded(stale), SIGKILL) << "the stale converter is ended";
    EXPECT_EQ(signalThatEnded(stranger), SIGTERM) << "the other conv ran on untouched";
}

} // namespace
} // namespace sonvark::engine
