#include "engine/job/ProbeStage.h"

#include "engine/ffmpeg/KeptAudio.h"
#include "engine/ffmpeg/LastErrorLine.h"
#include "engine/ffmpeg/MediaChapter.h"
#include "engine/ffmpeg/MediaFacts.h"
#include "engine/ffmpeg/SourceFit.h"
#include "engine/plan/ChapterPlan.h"

namespace sonvark::engine {

namespace {

constexpr const char* kNotKeptNote =
    "Converted to MP3: its audio cannot be kept as it is in a piece of its own kind (a video "
    "file, or a kind of file Sonvark cannot cut without re-encoding).";

// How the probe names an audio stream ("Stream #0:0: Audio: mp3, ...").
constexpr const char* kAudioStream = ": Audio: ";

constexpr const char* kNoAudioReason = "The file holds no audio.";

} // namespace

StageResult ProbeStage::start(JobFile& file, JobContext& context) {
    file.durationReader.begin();
    // The file is read in process where the run can, and only a file that gives no duration or
    // no audio there goes to the probe process, which also tells the user what is wrong with it.
    if (const MediaReader* reader = context.mediaReader()) {
        if (const auto facts = reader->read(file.settings.input);
            facts && facts->durationMilliseconds && !facts->audioCodec.empty()) {
            file.durationReader.take(*facts);
            file.sourceRateHz = facts->sampleRate;
            file.sourceChannels = facts->channels;
            file.chapters = chaptersOf(facts->chapters);
            return probed(file, keptAudio(*facts));
        }
    }
    return handle(file, context, command_.start(context, probeCommand(file.settings)));
}

StageResult ProbeStage::step(JobFile& file, JobContext& context) {
    return handle(file, context, command_.look());
}

StageResult ProbeStage::handle(JobFile& file, const JobContext& context, const CommandLook& look) {
    if (!look.output.empty()) {
        file.durationReader.read(look.output);
    }
    if (auto waiting = notEndedYet(look, command_)) {
        return std::move(*waiting);
    }
    file.durationReader.finish();
    const std::string& text = (*look.result)->output;
    const SourceShape shape = sourceShape(text);
    file.sourceRateHz = shape.rateHz;
    file.sourceChannels = shape.channels;
    // A conversion tries an input that gives no duration all the same, and fails with the
    // converter's reason when it holds no audio; a plan tells that reason at once.
    if (context.plansOnly() && file.totalSeconds == 0 &&
        text.find(kAudioStream) == std::string::npos) {
        const std::string reason = lastErrorLine(text);
        return FileRefused{reason.empty() ? kNoAudioReason : reason};
    }
    file.chapters = chaptersOf(chaptersInProbeText(text));
    return probed(file, keptAudio((*look.result)->output));
}

StageResult ProbeStage::probed(JobFile& file, const std::optional<KeptAudio>& kept) {
    if (file.settings.audio.format == settings::Format::original) {
        if (kept) {
            file.settings.keptExtension = kept->extension;
            file.settings.keptCodec = kept->codec;
        } else {
            file.note = kNotKeptNote;
        }
    }
    // A FLAC file is probed itself; only when that gives no duration is it decoded whole into
    // the staging folder, since a decode of a long FLAC file writes gigabytes.
    if (file.totalSeconds != 0 || !isFlacInput(file.input())) {
        return ToConversion{};
    }
    return ToDecode{};
}

} // namespace sonvark::engine
