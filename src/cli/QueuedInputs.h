#pragma once

#include <map>
#include <string>

namespace sonvark::cli {

// The names the user gave for the entries of the file list. A file whose name the converter's
// command line cannot carry is queued as a staged copy; the user should still read the name
// they typed in the progress and in the summary, not that of the copy.
class QueuedInputs {
public:
    void remember(const std::string& queuePath, const std::string& givenName);

    // The name the entry was given by, or the queue path itself when it is not known.
    const std::string& givenName(const std::string& queuePath) const;

private:
    std::map<std::string, std::string> names_;
};

} // namespace sonvark::cli
