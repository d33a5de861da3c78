#pragma once

#include "engine/ffmpeg/ProgressReader.h"
#include "engine/job/JobContext.h"

namespace sonvark::engine {

// How one file's bar is shared among the stages that fill it, in this one place. The pause
// search decodes the whole input once before the pieces are made: next to pieces that encode
// it is a small part of the file's time, next to pieces that only copy the input's packets it
// is most of it. When Sonvark encodes the AMR pieces itself, the converter's work fills the
// first share of the bar and the encoding the rest.
class ProgressShares {
public:
    // The pause search's share next to pieces that encode, and next to pieces that copy.
    static constexpr double kSearchShareOfEncoding = 0.2;
    static constexpr double kSearchShareOfCopying = 0.85;
    // The converter's share when Sonvark encodes the AMR pieces: for an MP3 input the encoding
    // takes a little over twice as long as the converter's decoding, cutting and resampling.
    static constexpr double kConverterShareBeforeAmr = 0.3;

    ProgressShares(bool copiesAudio, bool searchesPauses, bool sonvarkEncodesAmr);

    // The pause search's progress. When the search runs in two halves the bar follows the
    // first half, which the whole search's share then spans: stretch is the input's length
    // over the first half's. The converter reads its times in
    // whole seconds, so a half may seem to run a little past its end; the pieces' share of the
    // bar is theirs.
    FileProgress ofSearch(const Progress& shown, double stretch = 1) const;

    // The pieces' progress, after the search's share when there was one.
    FileProgress ofPieces(const Progress& shown) const;

    // Sonvark's AMR encoding, from 0 to 1.
    static FileProgress ofAmrEncoding(double fraction);

    double searchShare() const { return searchShare_; }

private:
    FileProgress ofConverter(double fraction) const;

    double searchShare_;
    bool searchesPauses_;
    bool sonvarkEncodesAmr_;
};

} // namespace sonvark::engine
