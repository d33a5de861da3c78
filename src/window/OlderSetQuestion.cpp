/*
 * Builds the question asked when files of the list already have pieces in the output folder, and
 * turns the user's answer into the option value the run reads. olderSetQuestion names at most five
 * files and counts the rest, so the message keeps its height however long the list is.
 */
#include "window/OlderSetQuestion.h"

#include "base/GetFile.h"
#include "settings/OptionValues.h"

#include <algorithm>
#include <cstddef>

namespace sonvark::window {

namespace {

// More names than these would make the message taller than a screen for a long list.
constexpr std::size_t kNamesShown = 5;

} // namespace

std::string olderSetQuestion(const std::vector<std::string>& inputs, const std::string& folder) {
    // A single file gets the singular wording. Any other count, including zero, gets the plural
    // wording with the number.
    std::string text = inputs.size() == 1
                           ? "Pieces of this file are already in the output folder " + folder + ":"
                           : "Pieces of these " + std::to_string(inputs.size()) +
                                 " files are already in the output folder " + folder + ":";
    const std::size_t shown = std::min(inputs.size(), kNamesShown);
    for (std::size_t i = 0; i < shown; ++i) {
        text += "\n    " + getFileName(inputs[i]);
    }
    // With seven inputs, five names are listed and this adds "and 2 more".
    if (inputs.size() > shown) {
        text += "\n    and " + std::to_string(inputs.size() - shown) + " more";
    }
    text += "\n\n\"Replace\" puts the new pieces in place of the older ones once each file is "
            "complete. \"Keep both\" leaves the older pieces as they are and gives the new ones "
            "a name with \"(2)\".";
    return text;
}

// Only KeepBoth gives kExistingKeep. Replace and every other choice give kExistingReplace.
std::int16_t existingSetOf(OlderSetChoice choice) {
    return choice == OlderSetChoice::KeepBoth ? settings::kExistingKeep
                                              : settings::kExistingReplace;
}

} // namespace sonvark::window
