#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sonvark::window {

// The user's answer when files of the list have pieces in the output folder already.
enum class OlderSetChoice { Replace, KeepBoth, Cancel };

struct OlderSetAnswer {
    OlderSetChoice choice = OlderSetChoice::Cancel;
    // The check box: the answer is kept in the options and the question is not asked again.
    bool remember = false;
};

inline constexpr const char* kOlderSetTitle = "Pieces already there";
inline constexpr const char* kReplaceCaption = "Replace";
inline constexpr const char* kKeepBothCaption = "Keep both";
inline constexpr const char* kCancelCaption = "Cancel";
inline constexpr const char* kRememberCaption = "Remember my answer";

// The question's text: which files (the first few by name) already have pieces in the folder,
// and what each answer does.
[[nodiscard]] std::string olderSetQuestion(const std::vector<std::string>& inputs,
                                           const std::string& folder);

// What the run does with the older sets after an answer other than Cancel: the value of
// settings::OptionValues::existingSet.
[[nodiscard]] std::int16_t existingSetOf(OlderSetChoice choice);

} // namespace sonvark::window
