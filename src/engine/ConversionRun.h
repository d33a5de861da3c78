#pragma once

#include "settings/OptionValues.h"
#include "base/Host.h"
#include "engine/RunReport.h"
#include "engine/RunView.h"
#include "engine/StartCommand.h"
#include "filelist/FileList.h"
#include "platform/CodePage.h"

#include <memory>
#include <string>

namespace sonvark::engine {

// Where the converter is. Its processes are watched and ended by this path alone: the program
// uses data/conv in its own folder, so that no other program of the user that happens to be
// called conv is ever waited for or ended; tests point the run at a converter in a folder of
// their own, so that no test ends another one's processes.
struct ConverterLocation {
    std::string programPath;

    static ConverterLocation inProgramFolder(const std::string& programFolder);
};

// The folders a run works with.
struct RunFolders {
    std::string programFolder; // holds sound.wav
    std::string stagingFolder; // Sonvark's own working folder; the FLAC decode target lives here
};

// Converts every file of the list, one after another, into numbered pieces in the output
// folder. The start command only arms the window's start timer; the run itself happens in
// run(), on the window's thread, and keeps the window alive by letting events be processed
// while it waits for the converter. Files added to the list during the run are converted in
// the same run; settings changed during the run apply from the next file on.
class ConversionRun {
public:
    ConversionRun(Host& host, RunView& view, filelist::FileList& files,
                  const settings::OptionValues& options, const platform::CodePage& codePage,
                  RunFolders folders, ConverterLocation converter);
    ~ConversionRun();

    ConversionRun(const ConversionRun&) = delete;
    ConversionRun& operator=(const ConversionRun&) = delete;

    // The click on the start image.
    StartResult start();

    // The tick of the start timer: converts the list until it is empty, then opens the output
    // folder, plays the reminder sound and gives the controls back. A call while a run is
    // going on does nothing.
    void run();

    bool running() const;

    // The duration of the file being converted in whole seconds, 0 while none is known.
    int totalSeconds() const;

    const RunReport& lastReport() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace sonvark::engine
