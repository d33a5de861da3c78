/*
 * Maps each command to the caption shown on its skin image; the Options command is captioned
 * "Setting".
 */
#include "window/Command.h"

namespace sonvark::window {

const char* commandCaption(Command command) {
    switch (command) {
    case Command::AddFile:
        return "Add";
    case Command::AddFolder:
        return "Add Folder";
    case Command::Remove:
        return "Remove";
    case Command::Options:
        return "Setting";
    case Command::Help:
        return "Help";
    case Command::Exit:
        return "Exit";
    case Command::Convert:
        return "Convert";
    }
    // Reached only for a value outside the enumerators; it returns an empty caption.
    return "";
}

} // namespace sonvark::window
