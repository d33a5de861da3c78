#pragma once

#include "engine/ffmpeg/MediaReader.h"
#include "engine/process/ConverterProcess.h"
#include "engine/run/RunReport.h"
#include "engine/run/RunView.h"
#include "engine/run/StartCommand.h"
#include "filelist/FileList.h"
#include "platform/CodePage.h"
#include "settings/OptionValues.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sonvark::engine {

// Where the converter is. Its processes are watched and ended by this path alone: the program
// uses data/conv in its own folder, so that no other program of the user that happens to be
// called conv is ever waited for or ended; tests point the run at a converter in a folder of
// their own, so that no test ends another one's processes.
struct ConverterLocation {
    std::string programPath;
    // Whether durations and kinds of audio may be read in the program's own process, by the
    // library of the FFmpeg the converter is. A converter of a test's own, which prints the
    // durations it is told to, is only asked by its probe.
    bool readsMediaInProcess = false;

    static ConverterLocation inProgramFolder(const std::string& programFolder);
};

// The folders a run works with.
struct RunFolders {
    std::string programFolder; // holds sound.wav
    std::string stagingFolder; // Sonvark's own working folder; the FLAC decode target lives here
};

// What the front end is to do after one step of a run.
struct [[nodiscard]] RunStep {
    bool running = false;         // false: the run is over, or this call started none
    int nextTickMilliseconds = 0; // when to call tick() again while it runs
};

// Converts every file of the list into numbered pieces in the output folder: one after another,
// or several side by side when the options ask for more than one file at once. The start command
// only arms the front end's start timer; the run itself is a series of short steps on the front
// end's thread: begin() when the start timer fires, then tick() after the time each step asks for,
// from the window's timer or a plain loop. No step waits for the converter, so the window answers
// between any two of them. Files added to the list during the run are converted in the same run;
// settings changed during the run apply from the next file on. A file taken up by the run stays on
// the list until it is converted, so a stopped run leaves every unfinished file where it was; a
// file that fails stays too, for the next run to try again, and is tried once per run. The run
// shows no message itself: it hands the front end what is to be told through its view and the
// report.
class ConversionRun {
public:
    ConversionRun(RunView& view, filelist::FileList& files, const settings::OptionValues& options,
                  const platform::CodePage& codePage, RunFolders folders,
                  ConverterLocation converter);
    // A run whose converter processes come from the given source, which outlives the run: tests
    // hand it scripted converters that need no process.
    ConversionRun(RunView& view, filelist::FileList& files, const settings::OptionValues& options,
                  RunFolders folders, ConverterProcesses& converters);
    ~ConversionRun();

    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    // Makes the runs that follow plan only: every file goes through its probe, pause search and
    // naming exactly as in a conversion, and its plan goes to the view (RunView::filePlanned)
    // instead of the converter. Nothing is written but the output folder, made as a run makes
    // it, and a decode of an input whose length only a decode tells; no converter of another
    // run is ended.
    void planOnly();

    // The click on the start image. `existingSet` (settings::kExistingReplace, kExistingKeep or
    // kExistingSkip), when given, is what the runs that follow do with older sets in place of
    // the options' value: the user's answer when asked.
    StartResult start(std::optional<std::int16_t> existingSet = std::nullopt);

    // The tick of the start timer: checks the settings and folders and begins with the head of
    // the list. A call while a run is going on starts nothing.
    RunStep begin();

    // One step: looks at the converter, or goes on to the next command or file. When every
    // file of the list has been tried the run ends: the view is told (and opens the output
    // folder and plays the reminder sound), and the controls come back.
    RunStep tick();

    // The click on the Stop image, or a request to end the command-line tool: asks the run's
    // converters to end and returns at once. The following steps end any converter that is
    // still there after a moment, delete the pieces of the files that were not finished, and
    // end the run as Interrupted with those files left on the list. Nothing happens when no
    // run goes on or a stop is already under way.
    void stop();

    // Runs from begin() to the end in a plain loop that sleeps between steps, for front ends
    // without a window and for tests. betweenSteps runs after every step.
    void runToEnd(const std::function<void()>& betweenSteps = {});

    bool running() const;

    // Whether a stop is under way: the run waits for its converters to be gone.
    bool stopping() const;

    // How many files this run converts at once; fixed when the run begins.
    int filesAtOnce() const;

    // The duration of the (first) file being converted in whole seconds, 0 while none is known.
    int totalSeconds() const;

    const RunReport& lastReport() const;

private:
    struct State;
    std::unique_ptr<ConverterProcesses> ownConverters_;
    std::unique_ptr<MediaReader> mediaReader_;
    std::unique_ptr<State> state_;
};

} // namespace sonvark::engine
