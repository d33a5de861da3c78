/*
 * Maps the converter's and Sonvark's progress fractions onto one file's bar. The pause search,
 * when there is one, fills the first share, and the pieces fill the rest. When Sonvark encodes
 * AMR, all of the converter's part is scaled into the first 0.3 of the bar.
 */
#include "engine/job/ProgressShares.h"

#include <algorithm>

namespace sonvark::engine {

ProgressShares::ProgressShares(bool copiesAudio, bool searchesPauses, bool sonvarkEncodesAmr)
    : searchShare_(copiesAudio ? kSearchShareOfCopying : kSearchShareOfEncoding),
      searchesPauses_(searchesPauses), sonvarkEncodesAmr_(sonvarkEncodesAmr) {}

FileProgress ProgressShares::ofSearch(const Progress& shown, double stretch) const {
    // The min stops a stretched half from running past the search's share: share 0.2, stretch 2
    // and fraction 0.6 give 0.24, held at 0.2.
    return ofConverter(std::min(searchShare_ * stretch * shown.fraction, searchShare_));
}

FileProgress ProgressShares::ofPieces(const Progress& shown) const {
    if (!searchesPauses_ && !sonvarkEncodesAmr_) {
        // The converter's own progress is the file's, caption and all.
        return {shown.fraction, shown.caption};
    }
    const double start = searchesPauses_ ? searchShare_ : 0;
    // With search share 0.85 and pieces half done, this gives 0.85 + 0.15 × 0.5 = 0.925, then ×
    // 0.3 when AMR follows.
    return ofConverter(start + (1 - start) * shown.fraction);
}

FileProgress ProgressShares::ofAmrEncoding(double fraction) {
    // A fraction of 0.5 gives 0.3 + 0.7 × 0.5 = 0.65.
    return {kConverterShareBeforeAmr + (1 - kConverterShareBeforeAmr) * fraction, {}};
}

FileProgress ProgressShares::ofConverter(double fraction) const {
    return {sonvarkEncodesAmr_ ? fraction * kConverterShareBeforeAmr : fraction, {}};
}

} // namespace sonvark::engine
