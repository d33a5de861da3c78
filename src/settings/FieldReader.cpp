#include "settings/FieldReader.h"

#include <algorithm>

namespace sonvark::settings {

bool FieldReader::atLineEnd() const {
    return position_ >= text_.size() || text_[position_] == '\r' || text_[position_] == '\n';
}

// Takes one line end: CR LF, a lone LF or a lone CR.
void FieldReader::skipLineEnd() {
    if (position_ < text_.size() && text_[position_] == '\r') {
        ++position_;
    }
    if (position_ < text_.size() && text_[position_] == '\n') {
        ++position_;
    }
}

// Passes over the rest of a field up to and including its comma or line end.
void FieldReader::skipToSeparator() {
    while (!atLineEnd() && text_[position_] != ',') {
        ++position_;
    }
    if (position_ < text_.size() && text_[position_] == ',') {
        ++position_;
    } else {
        skipLineEnd();
    }
}

void FieldReader::skipSpaces() {
    while (position_ < text_.size() && text_[position_] == ' ') {
        ++position_;
    }
}

std::optional<std::string> FieldReader::next() {
    if (position_ >= text_.size()) {
        return std::nullopt;
    }
    skipSpaces();
    std::string value;
    if (position_ < text_.size() && text_[position_] == '"') {
        ++position_;
        // A quote that is never closed ends with its line, so one damaged line cannot swallow
        // the values of the lines after it.
        while (!atLineEnd() && text_[position_] != '"') {
            value += text_[position_++];
        }
        if (position_ < text_.size() && text_[position_] == '"') {
            ++position_;
        }
        skipToSeparator();
        return value;
    }
    while (!atLineEnd() && text_[position_] != ',') {
        value += text_[position_++];
    }
    skipToSeparator();
    return value;
}

std::optional<std::string> FieldReader::nextToLastQuote() {
    if (position_ >= text_.size()) {
        return std::nullopt;
    }
    // Looks past the leading spaces without taking them, so that a field of spaces alone is
    // still read by next() as the empty field it is.
    const size_t opening = std::min(text_.find_first_not_of(' ', position_), text_.size());
    if (opening < text_.size() && text_[opening] == '"') {
        const size_t lineEnd = std::min(text_.find_first_of("\r\n", opening), text_.size());
        const size_t closing = text_.rfind('"', lineEnd - 1);
        if (closing > opening) {
            std::string value(text_.substr(opening + 1, closing - opening - 1));
            position_ = closing + 1;
            skipToSeparator();
            return value;
        }
    }
    // A field without quotes, or one whose quote is never closed, reads as any other.
    return next();
}

} // namespace sonvark::settings
