/*
 * Writes the machine-readable report as one JSON object per line: each file's outcome with its
 * pieces' lengths and sizes, or, in plan mode, each planned piece. JsonReportView sits between the
 * run and the console view, passing each event on to the inner view first and then writing its own
 * line, flushed at once. It remembers when each queued file started, to time it, and which queue
 * paths it has already reported, so that writeNotReached adds records only for files the run's
 * events left out. Strings go through jsonString and numbers through jsonNumber, so the output
 * does not depend on the locale.
 */
#include "cli/JsonReport.h"

#include "engine/ffmpeg/DurationReader.h"
#include "engine/process/ConsoleRunner.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/StdPath.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <ostream>
#include <sstream>

namespace sonvark::cli {

namespace {

// Numbers are written with a point and a fixed number of decimals, whatever the locale says.
std::string jsonNumber(double value, int decimals) {
    // In fixed notation a very large value needs more than these 64 bytes; to_chars then reports
    // an error and the number is written as null rather than cut off. Example: 30.0204 with 3
    // decimals gives "30.020".
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return result.ec == std::errc() ? std::string(buffer, result.ptr) : "null";
}

// An empty text is written as null, so a record cannot tell an empty reason or note from a missing
// one.
std::string jsonStringOrNull(const std::string& text) {
    return text.empty() ? "null" : jsonString(text);
}

// Every enumerator has its case; the return after the switch is reached only by a value outside
// the enumeration, and that value is reported as failed.
const char* outcomeName(FileRecord::Outcome outcome) {
    switch (outcome) {
    case FileRecord::Outcome::Converted:
        return "converted";
    case FileRecord::Outcome::Failed:
        return "failed";
    case FileRecord::Outcome::Skipped:
        return "skipped";
    case FileRecord::Outcome::Stopped:
        return "stopped";
    case FileRecord::Outcome::NotTried:
        return "not-tried";
    }
    return "failed";
}

// The reasons given to records made without a converter result: a file a stop left unfinished, and
// a file the run never reached.
constexpr const char* kStoppedReason =
    "Stopped before the file was finished; its pieces were deleted.";
constexpr const char* kNotReachedReason = "The run ended before it reached this file.";

} // namespace

std::string jsonString(const std::string& text) {
    // Invalid UTF-8 is replaced first, so the escaping below works on whole characters; bytes of
    // 0x80 and above then pass through unchanged, which JSON allows in a string.
    const std::string valid = platform::withReplacementCharacters(text);
    std::string json = "\"";
    for (const char c : valid) {
        switch (c) {
        case '"':
            json += "\\\"";
            break;
        case '\\':
            json += "\\\\";
            break;
        case '\n':
            json += "\\n";
            break;
        case '\r':
            json += "\\r";
            break;
        case '\t':
            json += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                static constexpr char kHex[] = "0123456789abcdef";
                json += "\\u00";
                json += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
                json += kHex[static_cast<unsigned char>(c) & 0xf];
            } else {
                json += c;
            }
        }
    }
    return json + "\"";
}

std::string jsonLine(const FileRecord& record) {
    // The fields come in a fixed order: input, outcome, reason, note, pieces, seconds_taken. A
    // record with no pieces gives "pieces":[].
    std::string line = "{\"input\":" + jsonString(record.input) + ",\"outcome\":\"" +
                       outcomeName(record.outcome) +
                       "\",\"reason\":" + jsonStringOrNull(record.reason) +
                       ",\"note\":" + jsonStringOrNull(record.note) + ",\"pieces\":[";
    for (size_t i = 0; i < record.pieces.size(); ++i) {
        const FileRecord::Piece& piece = record.pieces[i];
        line += (i == 0 ? "" : ",");
        // Seconds get three decimals and bytes a whole number; either one is null when it could
        // not be read.
        line += "{\"name\":" + jsonString(piece.name) +
                ",\"seconds\":" + (piece.length ? jsonNumber(*piece.length, 3) : "null") +
                ",\"bytes\":" + (piece.bytes ? std::to_string(*piece.bytes) : "null") + "}";
    }
    line += "],\"seconds_taken\":" + jsonNumber(record.secondsTaken, 3) + "}\n";
    return line;
}

namespace {

// Milliseconds as seconds with three decimals: 1500 gives "1.500", 90000 gives "90.000".
std::string seconds(std::int64_t milliseconds) {
    return jsonNumber(static_cast<double>(milliseconds) / 1000.0, 3);
}

} // namespace

// Every line repeats the input name and the file's note and ends with a null reason, so each line
// stands alone. A plan without pieces still gives one line whose piece fields are null; title and
// track are null when the piece has no tags.
std::string jsonPlanLines(const engine::PlannedFile& plan, const std::string& givenName) {
    const std::string input = "{\"input\":" + jsonString(givenName);
    const std::string end = ",\"note\":" + jsonStringOrNull(plan.note) + ",\"reason\":null}\n";
    if (plan.pieces.empty()) {
        return input +
               ",\"name\":null,\"start\":null,\"length\":null,\"title\":null,\"track\":null" + end;
    }
    std::string lines;
    for (const engine::PlannedPiece& piece : plan.pieces) {
        lines += input + ",\"name\":" + jsonString(piece.name) +
                 ",\"start\":" + seconds(piece.startMilliseconds) +
                 ",\"length\":" + seconds(piece.lengthMilliseconds) +
                 ",\"title\":" + (piece.tags ? jsonString(piece.tags->title) : "null") +
                 ",\"track\":" + (piece.tags ? jsonString(piece.tags->track) : "null") + end;
    }
    return lines;
}

// Same keys as a plan line, with the piece fields and the note null and only the reason set, so a
// reader tells a failure by a reason that is not null.
std::string jsonPlanFailureLine(const std::string& input, const std::string& reason) {
    return "{\"input\":" + jsonString(input) +
           ",\"name\":null,\"start\":null,\"length\":null,\"title\":null,\"track\":null,"
           "\"note\":null,\"reason\":" +
           jsonString(reason) + "}\n";
}

// The converter path is copied into the closure, which can then outlive the caller's string. Each
// call runs the converter with the piece as its input and no output file, and reads the output for
// the first line durationMillisecondsInLine accepts; the exit status is not looked at. When the
// command cannot run or no line holds a duration, the result is nothing and the piece's seconds
// become null.
LengthProbe converterLengthProbe(std::string converterPath) {
    return [converterPath](const std::string& path) -> std::optional<double> {
        const auto codePage = platform::makeSystemCodePage();
        // Only this command's own child is waited for: the run's converters may go on beside it.
        engine::WatchedConverter unwatched;
        engine::ConsoleRunner runner(*codePage, unwatched);
        const engine::CommandResult result =
            runner.runToEnd(engine::CommandLine{{converterPath, "-hide_banner", "-i", path}});
        std::istringstream lines(result ? result->output : std::string());
        std::string line;
        while (std::getline(lines, line)) {
            if (const auto milliseconds = engine::durationMillisecondsInLine(line)) {
                return static_cast<double>(*milliseconds) / 1000.0;
            }
        }
        return std::nullopt;
    };
}

// The view keeps references to the inner view, the input names and the stream, so all three must
// outlive it; only the probe is owned.
JsonReportView::JsonReportView(engine::RunView& inner, const QueuedInputs& inputs,
                               std::ostream& out, LengthProbe probe, ReportKind kind)
    : inner_(inner), inputs_(inputs), out_(out), probe_(std::move(probe)), kind_(kind) {}

// The events that carry no record go straight on to the inner view.
settings::ConversionChoices JsonReportView::currentChoices() {
    return inner_.currentChoices();
}

void JsonReportView::setProgressCaption(const std::string& text) {
    inner_.setProgressCaption(text);
}

void JsonReportView::setMovingBar(engine::BarAnimation state) {
    inner_.setMovingBar(state);
}

void JsonReportView::setCommands(engine::Commands state) {
    inner_.setCommands(state);
}

void JsonReportView::armStart() {
    inner_.armStart();
}

void JsonReportView::fileStarted(const filelist::FileEntry& entry) {
    // The start time is kept per queue path for secondsTaken; the same path started again
    // overwrites its earlier time.
    started_[entry.queuePath] = std::chrono::steady_clock::now();
    inner_.fileStarted(entry);
}

void JsonReportView::progress(double fraction, const std::string& caption) {
    inner_.progress(fraction, caption);
}

void JsonReportView::fileFinished(const engine::FileOutcome& outcome) {
    // The inner view hears of the file first, so the console's message comes before the JSON line.
    // Every kind other than Converted and Skipped is reported as failed.
    inner_.fileFinished(outcome);
    FileRecord record;
    record.input = inputs_.givenName(outcome.input);
    record.outcome =
        outcome.kind == engine::FileOutcome::Kind::Converted ? FileRecord::Outcome::Converted
        : outcome.kind == engine::FileOutcome::Kind::Skipped ? FileRecord::Outcome::Skipped
                                                             : FileRecord::Outcome::Failed;
    record.reason = outcome.reason;
    record.note = outcome.note;
    for (const std::string& piece : outcome.pieces) {
        std::error_code error;
        // file_size with an error code does not throw: a piece that is gone or unreadable gets
        // null bytes, and without a probe every piece's seconds is null.
        const std::uintmax_t bytes = std::filesystem::file_size(platform::stdPath(piece), error);
        record.pieces.push_back({piece, probe_ ? probe_(piece) : std::nullopt,
                                 error ? std::nullopt : std::optional<std::uintmax_t>(bytes)});
    }
    record.secondsTaken = secondsSinceStart(outcome.input);
    write(record);
    // Marked as reported so that writeNotReached does not add it again.
    written_.push_back(outcome.input);
}

void JsonReportView::filePlanned(const engine::PlannedFile& plan) {
    inner_.filePlanned(plan);
    // Plan lines do not go through write, which in plan mode writes only failure lines; the file
    // is still marked as reported.
    out_ << jsonPlanLines(plan, inputs_.givenName(plan.input)) << std::flush;
    written_.push_back(plan.input);
}

void JsonReportView::amrEncoderMissing() {
    inner_.amrEncoderMissing();
}

void JsonReportView::runEnding(const engine::RunReport& report) {
    inner_.runEnding(report);
}

void JsonReportView::runFinished(const engine::RunReport& report) {
    inner_.runFinished(report);
    // Files a stop left unfinished come only in the run's report, so they are written here, after
    // the inner view has finished, each with the time since it started.
    for (const std::string& input : report.stopped) {
        FileRecord record;
        record.input = inputs_.givenName(input);
        record.outcome = FileRecord::Outcome::Stopped;
        record.reason = kStoppedReason;
        record.secondsTaken = secondsSinceStart(input);
        write(record);
        written_.push_back(input);
    }
}

void JsonReportView::writeNotQueued(const std::vector<engine::FileFailure>& failures) {
    for (const engine::FileFailure& failure : failures) {
        FileRecord record;
        // These names never got a queue path, so the name is written as given, secondsTaken stays
        // 0, and nothing is added to the reported list.
        record.input = failure.input;
        record.outcome = FileRecord::Outcome::Failed;
        record.reason = failure.reason;
        write(record);
    }
}

void JsonReportView::writeNotReached(const filelist::FileList& files,
                                     const engine::RunReport& report) {
    // Each call searches the reported list from its start, so the cost grows with the number of
    // reported files times the list's entries.
    const auto told = [this](const std::string& queuePath) {
        return std::find(written_.begin(), written_.end(), queuePath) != written_.end();
    };
    // Every failure passes through fileFinished; one that did not is still reported.
    for (const engine::FileFailure& failure : report.failed) {
        if (!told(failure.input)) {
            FileRecord record;
            record.input = inputs_.givenName(failure.input);
            record.outcome = FileRecord::Outcome::Failed;
            record.reason = failure.reason;
            write(record);
            written_.push_back(failure.input);
        }
    }
    // The failures above are already marked, so this loop writes not-tried records only for
    // entries with no record at all, in list order.
    for (const auto& entry : files.entries()) {
        if (told(entry.queuePath)) {
            continue;
        }
        FileRecord record;
        record.input = inputs_.givenName(entry.queuePath);
        record.outcome = FileRecord::Outcome::NotTried;
        record.reason = kNotReachedReason;
        write(record);
        written_.push_back(entry.queuePath);
    }
}

void JsonReportView::write(const FileRecord& record) {
    // Flushed at once, so that a batch engine reading the lines sees each file when it is done.
    out_ << (kind_ == ReportKind::Plan ? jsonPlanFailureLine(record.input, record.reason)
                                       : jsonLine(record))
         << std::flush;
}

double JsonReportView::secondsSinceStart(const std::string& queuePath) const {
    const auto found = started_.find(queuePath);
    // A file never started, such as one that was stopped before fileStarted or that the run never
    // reached, is given 0 seconds.
    if (found == started_.end()) {
        return 0;
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - found->second).count();
}

} // namespace sonvark::cli
