#pragma once

#include "cli/QueuedInputs.h"
#include "engine/run/RunReport.h"
#include "engine/run/RunView.h"
#include "filelist/FileList.h"

#include <chrono>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace sonvark::cli {

// What became of one input, as the machine-readable report tells it.
struct FileRecord {
    enum class Outcome {
        Converted,
        Failed,   // the converter failed, or the name could not be queued
        Skipped,  // passed over as asked: its pieces were there already
        Stopped,  // a stop left it unfinished; its pieces were deleted
        NotTried, // the run ended before it reached the file
    };
    struct Piece {
        std::string name;             // the full path
        std::optional<double> length; // in seconds, as the converter reads the piece
        std::optional<std::uintmax_t> bytes;
    };

    std::string input; // the name the user gave
    Outcome outcome = Outcome::Converted;
    std::string reason; // why it failed or was not tried; empty when it was converted
    std::string note;   // what was done otherwise than asked; empty when nothing
    std::vector<Piece> pieces;
    double secondsTaken = 0;
};

// The text of a string as a JSON string, quotes included. Bytes that are not UTF-8 (a name the
// file system holds in another encoding) become U+FFFD, since JSON text is UTF-8.
std::string jsonString(const std::string& text);

// One record as one line of JSON, with its line end:
//   {"input":"...","outcome":"converted|failed|stopped|not-tried","reason":null|"...",
//    "note":null|"...","pieces":[{"name":"...","seconds":30.02,"bytes":480923}],
//    "seconds_taken":1.25}
// A piece's seconds or bytes that could not be read are null.
std::string jsonLine(const FileRecord& record);

// A run that only plans writes one line a planned piece, and one line with the reason for a
// file that cannot be planned:
//   {"input":"...","name":"...","start":0.000,"length":30.000,"title":null|"...",
//    "track":null|"n/N","note":null|"...","reason":null}
// Times are in seconds. A file whose length is not known gives one line whose name, start
// and length are null and whose note says so; a file that fails gives one line whose reason
// is set and whose other fields are null.
std::string jsonPlanLines(const engine::PlannedFile& plan, const std::string& givenName);
std::string jsonPlanFailureLine(const std::string& input, const std::string& reason);

// What the report's lines tell: each file's outcome, or each planned piece.
enum class ReportKind { Outcomes, Plan };

// The length of an audio file in seconds, as the converter reads it; nothing when it cannot.
using LengthProbe = std::function<std::optional<double>(const std::string& path)>;
LengthProbe converterLengthProbe(std::string converterPath);

// The run's view for --report json: every event goes on to the console view, which prints
// the progress for people (on the error stream then), and each file's record is written to
// `out` as one JSON line when the file is done. Stopped files are written at the run's end;
// the files that never reached the list or the run are written by the caller's calls below.
class JsonReportView : public engine::RunView {
public:
    JsonReportView(engine::RunView& inner, const QueuedInputs& inputs, std::ostream& out,
                   LengthProbe probe, ReportKind kind = ReportKind::Outcomes);

    settings::ConversionChoices currentChoices() override;
    void setProgressCaption(const std::string& text) override;
    void setMovingBar(engine::BarAnimation state) override;
    void setCommands(engine::Commands state) override;
    void armStart() override;
    void fileStarted(const filelist::FileEntry& entry) override;
    void progress(double fraction, const std::string& caption) override;
    void fileFinished(const engine::FileOutcome& outcome) override;
    void filePlanned(const engine::PlannedFile& plan) override;
    void amrEncoderMissing() override;
    void runEnding(const engine::RunReport& report) override;
    void runFinished(const engine::RunReport& report) override;

    // Names that never reached the list, with why.
    void writeNotQueued(const std::vector<engine::FileFailure>& failures);
    // The files the run left without a record: those still on the list that it never reached.
    void writeNotReached(const filelist::FileList& files, const engine::RunReport& report);

private:
    void write(const FileRecord& record);
    double secondsSinceStart(const std::string& queuePath) const;

    engine::RunView& inner_;
    const QueuedInputs& inputs_;
    std::ostream& out_;
    LengthProbe probe_;
    ReportKind kind_;
    std::map<std::string, std::chrono::steady_clock::time_point> started_;
    std::vector<std::string> written_; // the queue paths already reported
};

} // namespace sonvark::cli
