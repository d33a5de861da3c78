/*
 * Maps each queue path to the name the user gave, falling back to the queue path itself.
 */
#include "cli/QueuedInputs.h"

namespace sonvark::cli {

void QueuedInputs::remember(const std::string& queuePath, const std::string& givenName) {
    names_[queuePath] = givenName;
}

const std::string& QueuedInputs::givenName(const std::string& queuePath) const {
    const auto found = names_.find(queuePath);
    // For an unknown path the reference returned is the argument itself, valid only while the
    // caller's string lives.
    return found == names_.end() ? queuePath : found->second;
}

} // namespace sonvark::cli
