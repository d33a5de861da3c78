#pragma once

#include "engine/ffmpeg/MediaReader.h"
#include "engine/ffmpeg/PieceNaming.h"
#include "engine/process/ConverterProcess.h"
#include "settings/OptionValues.h"

#include <optional>
#include <string>

namespace sonvark::engine {

struct JobFile;

// Who makes a run's AMR pieces; decided at its first AMR file, by the converter's list of
// encoders rather than by a conversion that fails.
enum class AmrEncoder {
    Undecided,
    Converter, // the converter encodes AMR itself
    Sonvark,   // the converter writes WAVE pieces, and Sonvark encodes them
    Nobody,    // neither can: the run's AMR files fail
};

// How a run's converted pieces are cut; decided at its first file of several converted pieces,
// by the converter's list of filters, since a converter without the cutting filter fails the
// one-decode command.
enum class PieceCutting {
    Undecided,
    OneDecode,       // commands that each decode the input once and write many pieces
    CommandPerPiece, // a command per piece
};

// A file's progress as its bar shows it: the share done, and the converter's own caption when
// the command's progress is the file's progress as it is; otherwise the caption follows from
// the share.
struct FileProgress {
    double fraction = 0;
    std::optional<std::string> caption;
};

// What the stages of one file ask of the run they belong to: the converters, the settings
// that hold for the whole run, the decisions taken once per run, and the bar.
class JobContext {
public:
    virtual ~JobContext() = default;

    virtual ConverterProcesses& converters() = 0;
    virtual const settings::OptionValues& options() const = 0;
    virtual const std::string& stagingFolder() const = 0;

    // Whether several files are converted side by side: then no file ends the converters,
    // since that would end the others, and each command waits for its own process alone.
    virtual bool sideBySide() const = 0;

    // Whether a long file's pauses may be searched in two halves at once: a second core is
    // free for it.
    virtual bool maySearchInHalves() const = 0;

    // Who makes the run's AMR pieces, and the decision once the converter's encoders are known.
    virtual AmrEncoder amrEncoder() const = 0;
    virtual void decideAmrEncoder(const std::string& encoderList) = 0;

    // Chooses and reserves the base name of a file's pieces, so that no other piece or input
    // of the run, and no set another process is writing, is replaced. Nothing when the file's
    // pieces are already in the folder and the run skips such files.
    virtual std::optional<std::string> reservePieceName(const std::string& folder,
                                                        const std::string& input,
                                                        const std::string& extension,
                                                        PieceNaming naming) = 0;

    // The file's conversion proper begins: the bar stops moving to and fro.
    virtual void conversionBegins() = 0;

    // Shows how far the file has come.
    virtual void show(JobFile& file, const FileProgress& progress) = 0;

    // Whether a file's converted pieces come from commands that each decode the input once and
    // write many pieces, rather than from a command per piece, and the decision once the
    // converter's filters are known. Both give the same pieces; a command per piece starts the
    // converter and decodes a lead-in again for every piece, and stays the plain way for a
    // context that does not ask for the other.
    virtual PieceCutting pieceCutting() const { return PieceCutting::CommandPerPiece; }
    virtual void decidePieceCutting(const std::string& /*filterList*/) {}

    // Whether the run only plans: each file goes through its probe, pause search and naming as
    // in a conversion, and ends with its plan instead of its pieces.
    virtual bool plansOnly() const { return false; }

    // What reads a file's duration and kind of audio in the program's own process, sparing the
    // start of a probe process; nothing where the run has none, and every file is probed.
    virtual const MediaReader* mediaReader() const { return nullptr; }
};

} // namespace sonvark::engine
