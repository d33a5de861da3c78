#pragma once

#include "engine/ffmpeg/PieceNaming.h"
#include "engine/ffmpeg/PieceSpan.h"
#include "engine/process/CommandLine.h"
#include "settings/TypedChoices.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The converter's three commands, built from the window's settings as argument vectors.
namespace sonvark::engine {

// Everything one file's commands are built from, read afresh for every file.
struct ConverterSettings {
    // The format, bitrate, sample rate and channels, as values rather than list indices.
    settings::TypedChoices audio;
    std::string outputFolder;  // receives the pieces
    std::string programFolder; // holds data/conv
    std::string stagingFolder; // receives tmp.wav for FLAC inputs
    std::string input;         // the head of the queue, a full path
    // The base name of the pieces; empty means the input's own base name. A run gives a file
    // another one when its pieces would replace pieces of the same run or one of its inputs.
    std::string pieceBaseName;
    // Which of the run's side-by-side conversions this file has; each one decodes into a
    // working file of its own, so that two files at once never share one.
    int workingSlot = 0;
    // When AMR is chosen and the converter cannot encode it, the folder in Sonvark's staging
    // folder where the converter writes the pieces as 16-bit PCM mono 8000 Hz WAVE files, which
    // Sonvark then encodes; empty means the converter writes the pieces itself.
    std::string amrWaveFolder = {};
    // When the original audio is to be kept: the extension of the input's own kind ("mp3",
    // "flac", "m4a", ...), whose audio stream the pieces take as it is. Empty when the input's
    // audio cannot be kept, and its pieces are MP3.
    std::string keptExtension = {};
    // The input's audio codec then: a lossy one is copied packet by packet, a lossless one
    // (FLAC, PCM) is decoded and encoded again with the same codec, which gives the same
    // samples, cut to the sample and with headers that state the piece's own length.
    std::string keptCodec = {};
    // Where the pieces keep the input's rate or channel count and the encoder cannot take it:
    // the nearest rate and the channel count it can (see SourceFit.h); 0 keeps the input's.
    int fittedRateHz = 0;
    int fittedChannels = 0;
    // Put before the name of every piece the converter writes into the output folder, so that
    // it writes under a hidden temporary name and the piece gets its final name only once it is
    // complete (see TemporaryPieces.h); empty writes the final names at once.
    std::string temporaryPrefix = {};
    // Whether the outputs carry piece numbers, or the file is kept whole under its own name.
    PieceNaming naming = PieceNaming::numbered;
    // The path the user gave, when the input is a staged copy under another name; empty when
    // the input is the file itself. Its CUE sheet is looked for beside it.
    std::string sourcePath = {};
};

// How a file is cut: into pieces of a length in whole seconds, every N chapters, or not at all.
// A text that is not a number, or a length beyond the 32-bit range, keeps the length of the
// previous file of the run, so a run keeps one of these from file to file and starts with the
// default (0 seconds).
class PieceLength {
public:
    PieceLength() = default;

    // The length for the next file: the text rounded to a whole number (halves to the even
    // neighbour), then times 1, 60 or 3600 for a unit of time. For chapters the rounded number
    // is the chapters per piece; the whole file reads no text.
    PieceLength next(std::string_view splitText, settings::Unit unit) const;

    // The length of a piece in seconds; 0 when the file is cut by chapters or kept whole.
    std::int32_t seconds() const { return settings::isTimeUnit(unit_) ? number_ : 0; }

    // How many chapters one piece holds; 0 unless the file is cut by chapters.
    std::int32_t chaptersPerPiece() const {
        return unit_ == settings::Unit::chapters ? number_ : 0;
    }

    // Whether every input becomes one output named after it, without a piece number.
    bool wholeFile() const { return unit_ == settings::Unit::wholeFile; }

    // Whether a file can be cut by it: at least a second or a chapter a piece, or whole.
    bool usable() const { return wholeFile() || number_ >= 1; }

private:
    PieceLength(settings::Unit unit, std::int32_t number) : unit_(unit), number_(number) {}
    settings::Unit unit_ = settings::Unit::seconds;
    std::int32_t number_ = 0;
};

// The converter program: programFolder + "/data/conv".
std::string converterPath(const std::string& programFolder);

// The decoded copy of a FLAC input in the staging folder: tmp.wav for the first of the
// conversions that run side by side, tmp2.wav, tmp3.wav, ... for the others.
std::string decodedWavePath(const std::string& stagingFolder, int workingSlot = 0);

// Whether the input is decoded first: its last four characters, upper-cased, are "FLAC".
bool isFlacInput(const std::string& path);

// conv -threads 1 -i <input> <staging>/tmp.wav (or the slot's own decoded copy)
CommandLine decodeCommand(const ConverterSettings& settings);

// conv -i <input>: the probe that tells the input's duration.
CommandLine probeCommand(const ConverterSettings& settings);

// conv -i <staging>/tmp.wav: the probe of a decoded FLAC input, for a FLAC file whose own probe
// gives no duration.
CommandLine decodedProbeCommand(const ConverterSettings& settings);

// conv -hide_banner -encoders: the list that tells whether the converter encodes AMR itself.
CommandLine encoderListCommand(const ConverterSettings& settings);

// conv -hide_banner -filters: the list that tells whether the converter can cut many pieces out
// of one decode (its "asegment" filter; builds before FFmpeg 4.4 lack it).
CommandLine filterListCommand(const ConverterSettings& settings);

// The extension of the pieces for the chosen format ("mp3", "wma", ...). For the original
// audio, that of an input whose audio cannot be kept ("mp3").
std::string pieceExtension(settings::Format format);

// The extension of this file's pieces, the input's own for its original audio.
std::string pieceExtension(const ConverterSettings& settings);

// Whether the pieces keep the input's audio stream as it is.
bool keepsOriginalAudio(const ConverterSettings& settings);

// conv -hide_banner -i <input> -vn -sn -dn -map 0:a:0 -af <detectors>,ebur128 -f null -: one
// pass over the input's audio that measures its loudness and finds the quiet stretches of at
// least kShortestPauseMilliseconds at every level of kPauseThresholds. Each level has a
// silencedetect followed by the printers "ametadata@sN" and "ametadata@eN" (N the level's dB
// below full scale) of its starts and ends.
// A part of the input alone is searched with -ss <start> and, unless it runs to the end,
// -t <length> before the input: its times then count from the part's start.
CommandLine pauseSearchCommand(const ConverterSettings& settings, std::int64_t startMs = 0,
                               std::optional<std::int64_t> lengthMs = std::nullopt);

// The base name the pieces of this conversion get.
std::string pieceBaseName(const ConverterSettings& settings);

// conv -i <input> -f segment -segment_time <N> -reset_timestamps 1 <format options>
// <folder>/<base>%05d.<ext>: the whole file in one go, for an input whose duration is not
// known, so that no cut times can be worked out.
// With an AMR wave folder and AMR chosen, the pieces are 16-bit PCM mono 8000 Hz WAVE files in
// that folder instead: ... -acodec pcm_s16le -ar 8000 -ac 1 <wave folder>/<base>%05d.wav
CommandLine conversionCommand(const ConverterSettings& settings, PieceLength pieceLength);

// The tags of piece `number` (counted from 1) of `count`, from the source's title.
PieceTags numberedTags(const std::string& title, int number, int count);

// The tags of the piece with the index (counted from 0): those the plan gives it (a chapter's
// title), else numbered ones from the title, else nothing, and the piece keeps the source's.
std::optional<PieceTags> pieceTags(const std::vector<PieceSpan>& plan, size_t index,
                                   const std::optional<std::string>& title);

// The converter's options that tag the piece with the index of the plan: the piece's own tags
// when its plan gives them, otherwise the numbered tags from the title when one is given, and
// none without either.
std::vector<std::string> tagOptions(const std::vector<PieceSpan>& plan, size_t index,
                                    const std::optional<std::string>& title);

// The converter's options that write these tags: -metadata title=... -metadata track=n/N and,
// when the tags name one, -metadata artist=...
std::vector<std::string> tagOptions(const PieceTags& tags);

// A piece that is not the whole input carries none of the input's chapters: the converter would
// copy the whole list, with times past the piece's end, into every piece.
std::vector<std::string> chapterOptions(const PieceSpan& piece);

// Whether the chosen format's pieces carry tags: MP3 (ID3v2.3), WMA, OGG (Vorbis comments) and
// FLAC do; raw AAC, AC3, AMR and MPG streams have no place for them, and WAV is left as it is.
// Original stands for MP3 there, the format of an input whose audio cannot be kept.
bool formatCarriesTags(settings::Format format);

// The same for this file's pieces: kept audio carries tags in MP3, WMA, OGG, FLAC and MP4.
bool formatCarriesTags(const ConverterSettings& settings);

// The full path of the piece with the index (counted from 0): <folder>/<base>NNNNN.<ext>, or
// <folder>/<base>.<ext> for a file kept whole.
std::string piecePath(const ConverterSettings& settings, int index);

// The path the converter writes that piece to until it is complete:
// <folder>/<temporary prefix><base>NNNNN.<ext>, the piece path itself without a prefix.
std::string writtenPiecePath(const ConverterSettings& settings, int index);

// One piece encoded on its own, so that its header tells its own length and it starts at zero:
// conv [-ss <lead-in start>] -i <input> [-ss <lead-in>] [-t <length>] <format options>
// [-metadata title=... -metadata track=n/N] <piece path>. The input is opened a little before
// the piece and the lead-in is decoded and dropped, since a decoder that starts cold at the cut
// (MP3's bit reservoir) would spoil the piece's first frames.
// With an AMR wave folder and AMR chosen, the piece is a 16-bit PCM mono 8000 Hz WAVE file in
// that folder, as for the whole-file command.
CommandLine pieceCommand(const ConverterSettings& settings, const PieceSpan& piece, int index,
                         const std::optional<PieceTags>& tags);

// The pieces that one command copies from the input, and the command itself.
struct CopiedPieces {
    CommandLine command;
    size_t count = 0;
};

// The most pieces one copying command writes: the converter holds every piece it writes open
// until it ends, and a command line on Windows holds at most 32767 characters.
inline constexpr size_t kMostPiecesPerCopy = 24;
inline constexpr size_t kLongestCopyCommand = 16000;

// Pieces that keep the input's audio are written by one command for many pieces, which reads
// the input once: conv [-ss <first start>] -i <input> -map 0:a:0 -c:a copy [-t <span>] -f null -
// and then for each piece <format options> [-ss <start in the span>] [-t <length>]
// [-metadata title=... -metadata track=n/N] <piece path>. Starting the converter costs far more
// than copying a piece's packets. The first output, which writes nothing, spans all of the
// pieces, so that the converter's progress counts through the whole span rather than through
// one piece; its "time=" at the end tells how far the input reached. The pieces follow from
// `first` as long as the command stays within kMostPiecesPerCopy pieces and about
// kLongestCopyCommand characters, and always take at least one.
CopiedPieces copiedPiecesCommand(const ConverterSettings& settings,
                                 const std::vector<PieceSpan>& plan, size_t first,
                                 const std::optional<std::string>& title);

// The output pattern's folder part: the folder with exactly one "/" at its end, every "%"
// doubled so that the converter does not read it as part of the pattern.
std::string outputFolderPattern(const std::string& outputFolder);

// What follows the input of a command for the converted piece with the index (counted from 0):
// the format options and the piece's path, as pieceCommand writes them, a WAVE file in the AMR
// wave folder when Sonvark encodes the AMR pieces. Tags and cuts are the caller's.
struct PieceOutput {
    std::vector<std::string> options;
    std::string path;
};
PieceOutput convertedPieceOutput(const ConverterSettings& settings, int index);

// Milliseconds as the converter reads seconds, with a full stop whatever the locale: "29" or
// "29.5".
std::string converterSeconds(std::int64_t milliseconds);

} // namespace sonvark::engine
