#pragma once

#include <string>

namespace sonvark::engine {

// Reserves a set of piece names (one base name and extension in one folder) for this process
// against every other Sonvark, which shares nothing with it but the folder: a hidden file
// ".sonvark-set-<base name>.<extension>" made with exclusive creation, holding the process id
// and when the process began. Two processes that want one set at once cannot both make the
// file, so the second takes another name. A reservation whose process is no longer running (a
// crash, a kill) is removed and taken anew; so is one whose id now belongs to a process that
// began at another time (another program given the id later), and one left empty or unreadable
// by a crash between its making and its writing, once it is a few seconds old.

// Takes the reservation. False when another live process holds it. A folder where the file
// cannot be made at all is no reason to choose another name: the pieces cannot be written
// there either, and the conversion reports why.
[[nodiscard]] bool takeSetReservation(const std::string& folder, const std::string& baseName,
                                      const std::string& extension);

// Gives the reservation up; only this process's own is removed.
void dropSetReservation(const std::string& folder, const std::string& baseName,
                        const std::string& extension);

// Removes the reservations in the folder whose processes are no longer running.
void removeAbandonedReservations(const std::string& folder);

} // namespace sonvark::engine
