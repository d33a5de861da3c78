#include "engine/job/FileVerdict.h"

#include "engine/ffmpeg/LastErrorLine.h"

#include <algorithm>

namespace sonvark::engine {

FileVerdict judgeFile(const JobFile& file, const FileOver& over) {
    FileVerdict verdict;
    if (file.pieces) {
        verdict.written = file.pieces->writtenPieces();
    }
    verdict.counted = verdict.written;
    const std::optional<int>& status = over.conversion.exitStatus;
    // When the pieces are written by plan, the failed command's pieces go, which may not even
    // have been created; a command that cut the whole file as it went was writing its last.
    if (status != 0 && over.lastCommandPieces) {
        const auto [first, count] = *over.lastCommandPieces;
        for (size_t index = first; index < first + count; ++index) {
            std::erase(verdict.counted, piecePath(file.settings, static_cast<int>(index)));
        }
    } else if (status != 0 && !verdict.counted.empty()) {
        verdict.counted.pop_back();
    }
    if (status == 0 && !verdict.counted.empty() && over.afterwards) {
        return verdict;
    }
    // A converter that ended well has printed no error, so its last line would not say why
    // nothing was written.
    std::string reason;
    if (!over.afterwards) {
        reason = over.afterwards.error().text;
    } else if (!status) {
        reason = "The converter was ended before it finished.";
    } else if (*status == 0) {
        reason = "The converter wrote no piece.";
    } else {
        reason = lastErrorLine(over.conversion.output);
        if (reason.empty()) {
            reason = "The converter ended with exit status " + std::to_string(*status) + ".";
        }
    }
    verdict.outcome = Failure{Failure::Kind::ConverterFailed, std::move(reason)};
    return verdict;
}

} // namespace sonvark::engine
