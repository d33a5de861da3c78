#pragma once

#include <cstdint>
#include <string>

namespace sonvark {

// The services of the user's desktop that the program uses beside its own windows.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Opens a folder in the system's file manager (or a document in its viewer). False when
    // nothing could open it (no file manager or viewer is registered), so that the user can be
    // told where it is instead.
    [[nodiscard]] virtual bool openInShell(const std::string& path) = 0;

    // Plays a wave file and returns when it has ended; the system's default sound when the
    // file cannot be played.
    virtual void playSound(const std::string& wavPath) = 0;

    // A colour of the system's palette by its index (15 is the button face), 0x00BBGGRR.
    virtual std::uint32_t systemColor(int index) = 0;
};

} // namespace sonvark
