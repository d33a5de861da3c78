/*
 * Parses the text of a CUE sheet into its FILE blocks and their tracks, and picks the tracks that
 * belong to one input file. readCueSheet checks the size, drops a UTF-8 byte order mark and turns
 * text that is not UTF-8 into UTF-8. It then hands the text to a Reader, which splits each line
 * into words and keeps the open FILE block and the track being read. A track is filed only when
 * the next TRACK, the next FILE or the end of the text closes it, so its own faults are found then
 * and reported under its TRACK line. cueFileNames and cueTracksOf match FILE blocks to an input's
 * file name, and cueErrorText turns a CueError into the user's message.
 */
#include "engine/plan/CueSheet.h"

#include "platform/Utf8.h"

#include <cctype>
#include <optional>

namespace sonvark::engine {

namespace {

// The frames of a CUE time are turned into milliseconds with this, rounded to the nearest
// millisecond.
constexpr int kFramesPerSecond = 75;

// Only the command word goes through this, so commands match in any case while values keep theirs;
// the cast to unsigned char keeps toupper defined for bytes above 127.
std::string upper(std::string_view word) {
    std::string result(word);
    for (char& c : result) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return result;
}

// The sheet's text as UTF-8: kept when it is, each byte taken as a Latin-1 letter otherwise.
std::string asUtf8(std::string_view text) {
    // The whole text is checked before anything changes: one invalid step anywhere makes every
    // byte be re-encoded, even bytes that formed valid UTF-8, so a sheet is never half converted.
    for (size_t at = 0; at < text.size();) {
        const platform::Utf8Step step = platform::readUtf8(text, at);
        if (!step.valid) {
            std::string converted;
            for (const char byte : text) {
                // Each byte value from 0 to 255 is appended as the code point of the same number,
                // which is what reading it as Latin-1 means.
                platform::appendUtf8(converted, static_cast<unsigned char>(byte));
            }
            return converted;
        }
        at += step.length;
    }
    return std::string(text);
}

// The words of a line: a quoted value is one word without its quotes.
platform::Result<std::vector<std::string>, CueProblem> wordsOf(std::string_view line) {
    std::vector<std::string> words;
    size_t at = 0;
    while (true) {
        // Spaces and tabs separate words; once only whitespace is left, the words found so far are
        // the result.
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos) {
            return words;
        }
        if (line[at] == '"') {
            // A quoted word runs to the next quote, so it may hold spaces, and there is no escape
            // for a quote inside it; text right after the closing quote starts a new word, so
            // `"a"b` gives "a" and "b".
            const size_t close = line.find('"', at + 1);
            if (close == std::string_view::npos) {
                return CueProblem::UnclosedQuote;
            }
            words.emplace_back(line.substr(at + 1, close - at - 1));
            at = close + 1;
            continue;
        }
        // find_first_of gives npos on the last word of the line; min clamps it to the line's end.
        const size_t end = std::min(line.find_first_of(" \t", at), line.size());
        words.emplace_back(line.substr(at, end - at));
        at = end;
    }
}

// At most four digits, so the value is at most 9999 and cannot overflow; an empty text, a sign or
// a space gives nothing, and callers check the range.
std::optional<int> smallNumber(std::string_view text) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// "mm:ss:ff" in milliseconds; the minutes may run past 99 on a long recording.
std::optional<std::int64_t> cueTime(std::string_view text) {
    // With no first colon, second stays npos and the time is rejected; a third colon ends up in
    // the frames text, which smallNumber then refuses.
    const size_t first = text.find(':');
    const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    // The 16-character cap leaves the minutes at most 12 digits, which keeps the millisecond total
    // far inside 64 bits.
    if (second == std::string_view::npos || text.size() > 16) {
        return std::nullopt;
    }
    std::int64_t minutes = 0;
    const std::string_view minuteText = text.substr(0, first);
    if (minuteText.empty()) {
        return std::nullopt;
    }
    for (const char c : minuteText) {
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            return std::nullopt;
        }
        minutes = minutes * 10 + (c - '0');
    }
    const auto seconds = smallNumber(text.substr(first + 1, second - first - 1));
    const auto frames = smallNumber(text.substr(second + 1));
    if (!seconds || !frames || *seconds >= 60 || *frames >= kFramesPerSecond) {
        return std::nullopt;
    }
    // Adding half a second's frames rounds the frames to the nearest millisecond: "03:25:37" gives
    // 205000 plus (37000 + 37) / 75 = 493, so 205493.
    return (minutes * 60 + *seconds) * 1000 +
           (std::int64_t{*frames} * 1000 + kFramesPerSecond / 2) / kFramesPerSecond;
}

// Reads the sheet line by line, keeping where it is: the FILE block and the track being read.
class Reader {
public:
    // Lines split on '\n' with a trailing '\r' dropped, counted from 1. Reading stops at the first
    // line that has a problem, or at the first problem that finishTrack records for a closed
    // track. Empty performers are filled only after all lines are read, so a sheet PERFORMER
    // written between FILE blocks still reaches the tracks before it.
    platform::Result<CueSheet, CueError> read(std::string_view text) {
        int number = 0;
        while (!text.empty()) {
            ++number;
            const size_t end = std::min(text.find('\n'), text.size());
            std::string_view line = text.substr(0, end);
            // The min keeps end + 1 from passing the size when the last line has no newline; a
            // final "\n" leaves the text empty, so no extra line is counted.
            text.remove_prefix(std::min(end + 1, text.size()));
            if (line.ends_with('\r')) {
                line.remove_suffix(1);
            }
            // Kept so that a TRACK line can remember its number and text; text_ points into the
            // text being read and is valid only during this call.
            line_ = number;
            text_ = line;
            if (auto problem = readLine(line)) {
                return CueError{*problem, number, std::string(line)};
            }
            // A FILE or TRACK line can close a faulty track; that error is returned at once, with
            // the earlier TRACK line's number rather than this one.
            if (trackProblem_) {
                return *trackProblem_;
            }
        }
        // The last track is closed only here, by the end of the text.
        if (finishTrack(); trackProblem_) {
            return *trackProblem_;
        }
        for (CueFile& file : sheet_.files) {
            for (CueTrack& track : file.tracks) {
                if (track.performer.empty()) {
                    track.performer = sheet_.performer;
                }
            }
        }
        return sheet_;
    }

private:
    // Lines that are empty or only whitespace are passed over.
    std::optional<CueProblem> readLine(std::string_view line) {
        auto words = wordsOf(line);
        if (!words) {
            return words.error();
        }
        if (words->empty()) {
            return std::nullopt;
        }
        const std::string command = upper(words->front());
        const bool hasValue = words->size() >= 2;
        if (command == "FILE") {
            if (!hasValue) {
                return CueProblem::MissingValue;
            }
            // The open track is closed before the new block is added, so it is filed under the
            // block it was read in. Words after the file name, such as its type, are ignored.
            finishTrack();
            sheet_.files.push_back(CueFile{(*words)[1], {}});
            return std::nullopt;
        }
        if (command == "TRACK") {
            if (!hasValue) {
                return CueProblem::MissingValue;
            }
            // The track number is checked before finishTrack runs, so a bad TRACK line reports its
            // own fault ahead of any fault of the track before it.
            if (sheet_.files.empty()) {
                return CueProblem::TrackOutsideFile;
            }
            const auto trackNumber = smallNumber((*words)[1]);
            if (!trackNumber || *trackNumber < 1 || *trackNumber > 99) {
                return CueProblem::BadTrackNumber;
            }
            finishTrack();
            // A new track starts at 0 with hasStart_ false, so only an INDEX 01 line gives it a
            // start.
            track_ = CueTrack{*trackNumber, 0, {}, {}};
            trackLine_ = line_;
            trackText_ = std::string(text_);
            return std::nullopt;
        }
        if (command == "INDEX") {
            if (words->size() < 3) {
                return CueProblem::MissingValue;
            }
            if (!track_) {
                return CueProblem::IndexOutsideTrack;
            }
            const auto index = smallNumber((*words)[1]);
            // Index 0 passes here; every index is checked, but only 01 sets the start, and a
            // second INDEX 01 replaces the first.
            if (!index || *index > 99) {
                return CueProblem::BadIndex;
            }
            const auto time = cueTime((*words)[2]);
            if (!time) {
                return CueProblem::BadTime;
            }
            if (*index == 1) {
                track_->startMilliseconds = *time;
                hasStart_ = true;
            }
            return std::nullopt;
        }
        if (command == "TITLE" || command == "PERFORMER") {
            if (!hasValue) {
                return CueProblem::MissingValue;
            }
            std::string value = (*words)[1];
            // An unquoted value of several words is the rest of the line.
            for (size_t word = 2; word < words->size(); ++word) {
                value += ' ' + (*words)[word];
            }
            // Before the first TRACK these set the sheet's fields, and after it the current
            // track's. Between a FILE line and the next TRACK they set the sheet's again, because
            // FILE closes the track. A repeated TITLE or PERFORMER replaces the earlier one.
            const bool ofTrack = track_.has_value();
            std::string& field = command == "TITLE"
                                     ? (ofTrack ? track_->title : sheet_.title)
                                     : (ofTrack ? track_->performer : sheet_.performer);
            field = std::move(value);
            return std::nullopt;
        }
        return std::nullopt; // REM, CATALOG, FLAGS, ISRC, PREGAP, ... do not bear on the cuts
    }

    // Files the track being read under its FILE block once all of its lines are read. What is
    // wrong with it is told at its TRACK line.
    void finishTrack() {
        if (!track_) {
            return;
        }
        // A FILE block always exists here, because a TRACK before any FILE is refused. The order
        // is checked only against the previous track of the same block: starts of 0, 200000 and
        // then 150000 make the third track OutOfOrder.
        std::vector<CueTrack>& tracks = sheet_.files.back().tracks;
        if (!hasStart_) {
            trackProblem_ = CueError{CueProblem::NoStart, trackLine_, trackText_};
        } else if (!tracks.empty() && tracks.back().startMilliseconds > track_->startMilliseconds) {
            trackProblem_ = CueError{CueProblem::OutOfOrder, trackLine_, trackText_};
        }
        // A faulty track is still filed, but read returns its error right away.
        tracks.push_back(std::move(*track_));
        track_.reset();
        hasStart_ = false;
    }

    CueSheet sheet_;
    std::optional<CueTrack> track_;
    bool hasStart_ = false;
    int line_ = 0;
    std::string_view text_;
    // The TRACK line's number and an owned copy of its text, so that an error raised when the
    // track closes on a later line can point to it.
    int trackLine_ = 0;
    std::string trackText_;
    // Set only by finishTrack; once it is set, read stops.
    std::optional<CueError> trackProblem_;
};

} // namespace

// Line-bound problems give "line N: reason (\"text\")", with the text passed through
// withQuestionMarks; CannotRead and TooLarge have no line and return their own wording.
std::string cueErrorText(const CueError& error) {
    std::string reason;
    switch (error.problem) {
    case CueProblem::CannotRead:
        return "the sheet cannot be read: " + error.text;
    case CueProblem::TooLarge:
        // 256 * 1024 / 1024, so the message says 256 KB.
        return "the sheet is larger than " + std::to_string(kMostCueSheetBytes / 1024) + " KB";
    case CueProblem::UnclosedQuote:
        reason = "a quote is not closed";
        break;
    case CueProblem::MissingValue:
        reason = "a value is missing";
        break;
    case CueProblem::BadTrackNumber:
        reason = "the track number is not 1 to 99";
        break;
    case CueProblem::BadIndex:
        reason = "the index number is not 0 to 99";
        break;
    case CueProblem::BadTime:
        reason = "the time is not minutes:seconds:frames";
        break;
    case CueProblem::TrackOutsideFile:
        reason = "a track before any FILE line";
        break;
    case CueProblem::IndexOutsideTrack:
        reason = "an index before any TRACK line";
        break;
    case CueProblem::NoStart:
        reason = "the track has no INDEX 01";
        break;
    case CueProblem::OutOfOrder:
        reason = "the track starts before the track ahead of it";
        break;
    }
    return "line " + std::to_string(error.line) + ": " + reason + " (\"" +
           platform::withQuestionMarks(error.text) + "\")";
}

platform::Result<CueSheet, CueError> readCueSheet(std::string_view text) {
    // The size is checked before anything else, so an oversized sheet is never parsed.
    if (text.size() > kMostCueSheetBytes) {
        return CueError{CueProblem::TooLarge, 0, {}};
    }
    // Without this, the first line's command word would begin with the mark and not match, so a
    // leading FILE would be passed over.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    const std::string utf8 = asUtf8(text);
    Reader reader;
    // read views the utf8 string, which lives until the call returns.
    return reader.read(utf8);
}

// Both slash kinds cut the folder, so Windows and Unix paths compare by their last part; the
// comparison is exact and case-sensitive, and a name ending in a slash never matches.
bool cueFileNames(const CueFile& file, std::string_view fileName) {
    std::string_view named = file.name;
    const size_t slash = named.find_last_of("/\\");
    if (slash != std::string_view::npos) {
        named.remove_prefix(slash + 1);
    }
    return !named.empty() && named == fileName;
}

} // namespace sonvark::engine

namespace sonvark::engine {

// The first block that names the file wins, even when later blocks name it too; the tracks are
// returned as a copy.
std::vector<CueTrack> cueTracksOf(const CueSheet& sheet, std::string_view fileName,
                                  CueSheetPlace place) {
    for (const CueFile& file : sheet.files) {
        if (cueFileNames(file, fileName)) {
            return file.tracks;
        }
    }
    if (place == CueSheetPlace::NamedAfterInput && sheet.files.size() == 1) {
        return sheet.files.front().tracks;
    }
    return {};
}

} // namespace sonvark::engine
