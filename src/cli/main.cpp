#include "base/ProgramPaths.h"
#include "cli/CliProgram.h"
#include "cli/Termination.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "platform/ProgramFolder.h"
#include "platform/StagingFolder.h"

#include <iostream>

int main(int argc, char** argv) {
    using namespace sonvark;
    const std::vector<std::string> arguments = platform::programArguments(argc, argv);
    const bool terminal = platform::outputIsTerminal();
    platform::prepareConsole();
    // A folder of this process's own beside the window's staging folder: the window empties
    // its folder at every start-up and decodes into a fixed name there, so sharing it with a
    // window that runs at the same time could lose files of either.
    const std::string stagingStem = platform::defaultStagingFolder() + "-cli-";
    cli::Termination::catchSignals();
    // The build folder, an installed prefix or a portable folder: each keeps the converter in
    // its own place.
    const std::string programFolder = platform::programFolder();
    const ProgramFiles files = ProgramFiles::find(
        programFolder, [](const std::string& path) { return platform::pathExists(path); });
    const cli::CliEnvironment environment{
        programFolder,
        platform::configFolder(),
        platform::defaultOutputFolder(),
        stagingStem,
        std::cout,
        std::cerr,
        terminal ? cli::ProgressStyle::RedrawnLine : cli::ProgressStyle::OneLinePerFile,
        terminal ? platform::terminalColumns() : 80,
        files.converterPath,
        &std::cin,
        true,
    };
    return cli::runCli(arguments, environment);
}
