/*
 * Runs two commands one after the other through one RunningCommand: the decode, then the probe of
 * the decoded copy. probingCopy_ tells handle which of the two it is looking at, and only the
 * probe's output is fed to the duration reader.
 */
#include "engine/job/DecodeStage.h"

namespace sonvark::engine {

StageResult DecodeStage::start(JobFile& file, JobContext& context) {
    // A converter of this file that has not gone yet would hold up the decode's end.
    if (!context.sideBySide()) {
        context.converters().endAll();
    }
    return handle(file, context, command_.start(context, decodeCommand(file.settings)));
}

StageResult DecodeStage::step(JobFile& file, JobContext& context) {
    return handle(file, context, command_.look());
}

StageResult DecodeStage::handle(JobFile& file, JobContext& context, const CommandLook& look) {
    if (probingCopy_ && !look.output.empty()) {
        file.durationReader.read(look.output);
    }
    if (auto waiting = notEndedYet(look, command_)) {
        return std::move(*waiting);
    }
    if (probingCopy_) {
        file.durationReader.finish();
        return ToConversion{};
    }
    if (!context.sideBySide()) {
        // Before the probe starts, the file's converters are ended for the same reason as before
        // the decode.
        context.converters().endAll();
    }
    // This is set before the probe starts, so the call below reads the probe's output and, at its
    // end, goes to the conversion instead of starting a third command.
    probingCopy_ = true;
    // The reader is reset before any of the probe's output arrives.
    file.durationReader.begin();
    return handle(file, context, command_.start(context, decodedProbeCommand(file.settings)));
}

} // namespace sonvark::engine
