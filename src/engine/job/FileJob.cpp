#include "engine/job/FileJob.h"

#include "base/GetFile.h"
#include "engine/plan/PiecePlan.h"
#include "engine/plan/TemporaryPieces.h"
#include "settings/TypedChoices.h"

namespace sonvark::engine {

namespace {

constexpr const char* kNoAmrEncoderReason =
    "AMR cannot be encoded: neither the converter nor this Sonvark has an AMR-NB encoder.";

constexpr const char* kShortenedNameNote =
    "Its name is too long for its pieces' names, so they begin with a shortened one.";

constexpr const char* kSkippedReason =
    "Skipped: its pieces are already in the output folder, and files whose pieces are there "
    "are skipped.";

std::string withSlash(const std::string& folder) {
    return folder.ends_with('/') ? folder : folder + "/";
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
            result = enter<PiecesStage>(context, std::move(pieces->plan), pieces->searchedPauses);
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
    std::vector<PieceSpan> plan =
        planPieces(file_.durationReader.milliseconds().value_or(0), file_.pieceLength.seconds());
    if (plan.size() > 1 && !keepsOriginalAudio(file_.settings) &&
        context.pieceCutting() == PieceCutting::Undecided) {
        return enter<ConverterQuestionStage>(context, ConverterQuestion::Filters);
    }
    auto baseName = context.reservePieceName(file_.pieceFolder, file_.input(), file_.extension);
    if (!baseName) {
        return FileRefused{kSkippedReason};
    }
    file_.settings.pieceBaseName = std::move(*baseName);
    if (!file_.settings.pieceBaseName.starts_with(getBaseName(file_.input()))) {
        file_.note =
            file_.note.empty() ? kShortenedNameNote : file_.note + " " + kShortenedNameNote;
    }
    // The pieces are written under temporary names and take their final ones when complete;
    // what a Sonvark that ended without cleaning up left in the folder goes first.
    file_.settings.temporaryPrefix = temporaryPiecePrefix();
    removeAbandonedTemporaries(file_.pieceFolder);
    file_.pieces.emplace(file_.pieceFolder, file_.settings.pieceBaseName, file_.extension);
    context.conversionBegins();
    // A file of one piece has no cut to move.
    if (settings::isOn(context.options().cutInPause) && plan.size() > 1) {
        return ToPauseSearch{std::move(plan)};
    }
    return ToPieces{std::move(plan), false};
}

} // namespace sonvark::engine
