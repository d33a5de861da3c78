#pragma once

#include "platform/Result.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

// The system's process list, limited to the processes of the current user: Sonvark never
// watches or ends anybody else's programs.
//
// A converter belongs to Sonvark when it was started through the very path Sonvark starts it
// by (data/conv in the program folder, or a link of the command-line tool's own). The path of
// the executable itself cannot tell: data/conv is a link, and the system names the program it
// points to. What the system keeps is the first argument, which a program started by path
// carries unchanged; a script started through the path carries its interpreter there and the
// path second. Names alone are never enough: any other program of the user may be called conv.
// Zombies (ended but not yet reaped) do not count.
namespace sonvark::platform {

// Whether a live process of the current user was started through this program path. The path
// is compared whole, byte for byte.
[[nodiscard]] bool isProgramRunning(const std::string& programPath);

// Ends every live process of the current user that was started through this program path,
// never the calling process itself. Processes that cannot be ended are skipped; nothing is
// reported, and the call does not wait for the processes to disappear.
void killProgram(const std::string& programPath);

// Asks every live process of the current user that was started through this program path to
// end (SIGTERM), never the calling process itself. A converter may use the request to close
// its output; one that ignores it is left to killProgram. Nothing is waited for.
void askProgramToEnd(const std::string& programPath);

// Makes a second path that starts the same program, so that the processes started through it
// can be told from those started through the program's own path. On Linux it is a symbolic
// link; on Windows, which records the path an executable was started from, a hard link of
// the executable (its ".exe" added to both names), or a copy where no hard link can be made.
Done linkProgram(const std::string& programPath, const std::string& linkPath);

// The image name (the file name a process was started through, without its folder) of a live
// process of the current user; nothing for a process that is gone, a zombie or somebody else's.
[[nodiscard]] std::optional<std::string> processImageName(pid_t pid);

// When a live process of the current user began, in the system's own units (clock ticks since
// the machine started on Linux, the creation time on Windows): a process id given to another
// program later comes with another start. Nothing for a process that is gone or not the user's.
[[nodiscard]] std::optional<std::uint64_t> processStartTime(pid_t pid);

// The calling process's own id.
[[nodiscard]] pid_t currentProcessId();

} // namespace sonvark::platform
