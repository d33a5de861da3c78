#include "engine/job/FileJob.h"

#include "base/GetFile.h"
#include "engine/ffmpeg/SourceFit.h"
#include "engine/job/FileNote.h"
#include "engine/plan/ChapterPlan.h"
#include "engine/plan/CueSheetLookup.h"
#include "engine/plan/PiecePlan.h"
#include "engine/plan/TemporaryPieces.h"
#include "settings/TypedChoices.h"

namespace sonvark::engine {

namespace {

constexpr const char* kNoAmrEncoderReason =
    "AMR cannot be encoded: neither the converter nor this Sonvark has an AMR-NB encoder.";

constexpr const char* kShortenedNameNote =
    "Its name is too long for its pieces' names, so they begin with a shortened one.";

constexpr const char* kNoChaptersNote = "It has no chapters, so it was converted whole.";

constexpr const char* kSkippedReason =
    "Skipped: its pieces are already in the output folder, and files whose pieces are there "
    "are skipped.";

std::string withSlash(const std::string& folder) {
    return folder.ends_with('/') ? folder : folder + "/";
}

// The chapters a file is cut at: its CUE sheet's tracks when a sheet beside it has tracks for
// it, otherwise its own chapter list. A sheet meant for the file that cannot be read adds why to
// the file's line, and the file's own chapters are used.
std::vector<Chapter> chaptersToCut(const JobFile& file, std::string& note) {
    // A staged copy lies in the staging folder under another name; the sheet lies beside the
    // file the user gave.
    const std::string& source =
        file.settings.sourcePath.empty() ? file.input() : file.settings.sourcePath;
    if (const std::optional<FoundCueSheet> sheet = findCueSheet(source)) {
        if (sheet->tracks) {
            return chaptersOf(*sheet->tracks);
        }
        note = "Its CUE sheet " + getFileName(sheet->path) + " cannot be read (" +
               cueErrorText(sheet->tracks.error()) + "), so its own chapters were used.";
    }
    return file.chapters;
}

// Where the file is cut by the way the run cuts it: every N seconds, every N chapters, or not
// at all, when it is one output named after the input. A file cut by chapters that has none is
// one piece; `note` then tells so, or why its CUE sheet was passed over.
std::vector<PieceSpan> plannedPieces(const JobFile& file, std::string& note) {
    if (file.pieceLength.wholeFile()) {
        return {PieceSpan{}};
    }
    if (file.pieceLength.chaptersPerPiece() > 0) {
        ChapterPieces pieces =
            planChapterPieces(chaptersToCut(file, note), file.durationReader.milliseconds(),
                              file.pieceLength.chaptersPerPiece());
        if (!pieces.found) {
            addNote(note, kNoChaptersNote);
        }
        return std::move(pieces.spans);
    }
    return planPieces(file.durationReader.milliseconds().value_or(0), file.pieceLength.seconds());
}

} // namespace

FileJob::FileJob(const settings::OptionValues& options, ConverterSettings settings,
                 PieceLength pieceLength)
    : file_(options, std::move(settings), pieceLength) {}

JobStep FileJob::start(JobContext& context) {
    return advance(enter<ProbeStage>(context), context);
}

JobStep FileJob::step(JobContext& context) {
    StageResult result = std::visit(
        [&](auto& stage) -> StageResult {
            if constexpr (std::is_same_v<std::decay_t<decltype(stage)>, std::monostate>) {
                return StageGoes{std::chrono::steady_clock::now()};
            } else {
                return stage.step(file_, context);
            }
        },
        stage_);
    return advance(std::move(result), context);
}

StopLook FileJob::letEnd() {
    return std::visit(
        [](auto& stage) -> StopLook {
            if constexpr (std::is_same_v<std::decay_t<decltype(stage)>, std::monostate>) {
                return {};
            } else {
                return stage.letEnd();
            }
        },
        stage_);
}

// Goes on to the stage that the result names, until one goes on or the file is over.
JobStep FileJob::advance(StageResult result, JobContext& context) {
    for (;;) {
        if (const auto* goes = std::get_if<StageGoes>(&result)) {
            nextLook_ = goes->nextLook;
            return JobGoes{};
        }
        if (std::holds_alternative<ToDecode>(result)) {
            result = enter<DecodeStage>(context);
        } else if (std::holds_alternative<ToConversion>(result)) {
            result = beginConversion(context);
        } else if (auto* search = std::get_if<ToPauseSearch>(&result)) {
            result = enter<PauseSearchStage>(context, std::move(search->plan));
        } else if (auto* pieces = std::get_if<ToPieces>(&result)) {
            if (context.plansOnly()) {
                return FilePlanned{std::move(pieces->plan)};
            }
            result = enter<PiecesStage>(context, std::move(pieces->plan), pieces->searchedPauses,
                                        std::move(pieces->pauses));
        } else if (auto* amr = std::get_if<ToAmrEncoding>(&result)) {
            result = enter<AmrEncodingStage>(context, std::move(amr->encoding),
                                             std::move(amr->conversion));
        } else if (auto* over = std::get_if<FileOver>(&result)) {
            return std::move(*over);
        } else if (auto* refused = std::get_if<FileRefused>(&result)) {
            return std::move(*refused);
        } else {
            return std::get<ConverterMissing>(std::move(result));
        }
    }
}

// The file's duration and kind are known: its pieces get their name, and how it is cut is
// decided. AMR that must be encoded asks the converter first, at the run's first AMR file, and
// so do converted pieces whose way of cutting the run has not decided yet.
StageResult FileJob::beginConversion(JobContext& context) {
    file_.pieceFolder = withSlash(file_.settings.outputFolder);
    file_.extension = pieceExtension(file_.settings);
    if (file_.encodesAmr()) {
        switch (context.amrEncoder()) {
        case AmrEncoder::Undecided:
            return enter<ConverterQuestionStage>(context, ConverterQuestion::Encoders);
        case AmrEncoder::Nobody:
            return FileRefused{kNoAmrEncoderReason};
        case AmrEncoder::Converter:
        case AmrEncoder::Sonvark:
            break;
        }
    }
    std::string planNote;
    std::vector<PieceSpan> plan = plannedPieces(file_, planNote);
    // How converted pieces are cut changes nothing of the plan, so a plan asks nothing.
    if (plan.size() > 1 && !keepsOriginalAudio(file_.settings) && !context.plansOnly() &&
        context.pieceCutting() == PieceCutting::Undecided) {
        return enter<ConverterQuestionStage>(context, ConverterQuestion::Filters);
    }
    if (!planNote.empty()) {
        addNote(file_.note, planNote);
    }
    file_.settings.naming =
        file_.pieceLength.wholeFile() ? PieceNaming::wholeFile : PieceNaming::numbered;
    auto baseName = context.reservePieceName(file_.pieceFolder, file_.input(), file_.extension,
                                             file_.settings.naming);
    if (!baseName) {
        return FileRefused{kSkippedReason, true};
    }
    file_.settings.pieceBaseName = std::move(*baseName);
    if (!file_.settings.pieceBaseName.starts_with(getBaseName(file_.input()))) {
        addNote(file_.note, kShortenedNameNote);
    }
    const SourceFit fit =
        fitToEncoder(file_.settings.audio, file_.sourceRateHz, file_.sourceChannels);
    file_.settings.fittedRateHz = fit.rateHz;
    file_.settings.fittedChannels = fit.channels;
    addNote(file_.note, fit.note);
    // The pieces are written under temporary names and take their final ones when complete;
    // what a Sonvark that ended without cleaning up left in the folder goes first. A plan
    // writes and removes nothing.
    if (!context.plansOnly()) {
        removeAbandonedTemporaries(file_.pieceFolder);
        file_.settings.temporaryPrefix = prepareTemporaryPieces(file_.pieceFolder);
        file_.pieces.emplace(file_.pieceFolder, file_.settings.pieceBaseName, file_.extension,
                             file_.settings.naming);
    }
    context.conversionBegins();
    // A file of one piece has no cut to move, and a chapter's cut lies where the chapter says.
    if (settings::isOn(context.options().cutInPause) && plan.size() > 1 &&
        file_.pieceLength.seconds() > 0) {
        return ToPauseSearch{std::move(plan)};
    }
    return ToPieces{std::move(plan), false};
}

} // namespace sonvark::engine
