#pragma once

namespace sonvark::engine {

// The most files a run converts side by side, whatever the machine: beyond this the disk and
// not the processor sets the pace.
inline constexpr int kMostFilesAtOnce = 8;

// The number of files a run converts at once for a requested number: at least 1, at most the
// processor cores and kMostFilesAtOnce. A stored value out of range (an edited options.ini)
// is brought into range rather than refused. No cores known counts as one.
[[nodiscard]] int usableFilesAtOnce(int requested, unsigned cores);

// The processor cores of this machine, 1 when the system does not tell.
[[nodiscard]] unsigned processorCores();

} // namespace sonvark::engine
